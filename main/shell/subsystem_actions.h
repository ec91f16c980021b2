#pragma once
// The menu loop's side of the actions that call into the subsystems above the shell:
// the checks, the title and the message block before the call, and the repeated calls
// of the screens that return with a pending action.
#include <functional>
#include <string>

#include "main/console/message_file.h"
#include "main/shell/action_table.h"

namespace kl {

struct SystemState;

// One call of the data-entry screen for the form file; it leaves the pending action other
// than None to be called again, and empties its field table when it leaves it at None.
using EntryScreen = std::function<void(SystemState&, const std::string& form, bool browse)>;
// The output viewer: shows the file until Esc.
using OutputViewer = std::function<void(SystemState&, const std::string& file, const std::string& title)>;
// Work on one form given by its file name ("Pack").
using FormWork = std::function<void(SystemState&, const std::string& form)>;

// An item whose form or procedure was not found when the menus were built.
bool linkIsEmpty(const MenuItem& item);
// The file name in a link: the 8 bytes without trailing blanks.
std::string linkedFileName(const MenuItem& item);
// The message block a subsystem reads its texts from, into the shared message table.
void loadMessageBlock(SystemState& state, MessageBlock block);

// Each action does nothing while its subsystem is not given, or when its link is empty.
// "Data Entry" and "Data Browse".
ActionHandler formScreenAction(EntryScreen screen, bool browse);
// "Last Output": the procedure's output file <name>.R<terminal> in the viewer.
ActionHandler lastOutputAction(OutputViewer viewer);
// "Pack": the title is the argument in double quotes.
ActionHandler packAction(FormWork packForm);

// The output file of a procedure run on this terminal.
std::string procedureOutputFile(const SystemState& state, const std::string& procedureFile);

}  // namespace kl
