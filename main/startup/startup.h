#pragma once
// The main program from its start to the menu loop, and back to log-in for
// "Change Directories".
#include <functional>

#include "main/shell/main_loop.h"

namespace kl {

struct SystemState;

using MainLoop = std::function<LoopEnd(SystemState&)>;

// Work that must be done before the log-in reads the menus (an interrupted pack of them).
using BeforeLogIn = std::function<void(SystemState&)>;

// Sets up the screen, checks the system files, logs the user in, loads the top menu and
// runs the main loop; after "Change Directories" it starts again at the log-in. Returns
// when the program ends (the last screen has been shown).
void startUp(SystemState& state, const MainLoop& mainLoop, const BeforeLogIn& beforeLogIn = {});
// The same sequence as a restart: colours and terminal settings are kept, KLP and
// KL.CMD are not read, and the prompt is shown unless a menu lets everybody in.
void restartAtLogin(SystemState& state, const MainLoop& mainLoop);

}  // namespace kl
