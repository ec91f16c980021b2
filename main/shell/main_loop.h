#pragma once
// The main loop: it shows the current menu, runs the item the user chooses (or, in a
// "Batch Execute" menu, every item in turn) and comes back, moving between the menus of
// the working menu file.
#include <functional>

#include "main/shell/action_table.h"

namespace kl {

struct SystemState;

// How a run of the menu loop ended.
enum class LoopEnd { Exit, ChangeDirectories };

struct MainLoopServices {
  // The actions of the subsystems above the shell; an action without a handler does nothing.
  ActionTable actions;
  // Finishes or undoes maintenance work that a failure interrupted, whenever the screen
  // is opened afresh.
  std::function<void(SystemState&)> recoverInterruptedWork;
};

// Starts on the current menu that start-up loaded. Returns Exit when the program is to
// end (the caller says farewell) and ChangeDirectories when the user is to log in again.
LoopEnd mainLoop(SystemState& state, const MainLoopServices& services);

}  // namespace kl
