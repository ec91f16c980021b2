#pragma once
// The shared program state: created once at start-up and passed by reference to every
// subsystem; tests make their own.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "main/console/colours.h"
#include "main/console/console.h"
#include "main/console/editor_state.h"
#include "platform/file_system.h"

namespace kl {

// Settings read from the configuration files at start-up.
struct Settings {
  std::string dateOrder = "UK";  // "UK" day/month/year, "US" month/day/year
  int numberFormat = 1;          // 1 "1,234.56", 2 "1.234,56"
  int dateSeparator = 1;         // 1 "/", 2 "-"
  bool screenSaver = true;
  int autoDialPort = 1;  // 1 COM1, 2 COM2
  std::array<double, 5> vatRates{17.5, 0, 0, 0, 0};
  std::string displayName = "Kelvane";  // the farewell line and blank menu titles
};

// What procedures leave for the menu loop: the next item of the running batch menu (NEXT
// BATCH), the end of the batch (EXIT BATCH MENU) and the item that the next menu shown
// preselects (PRESELECT).
struct BatchMenuState {
  int nextItem = 1;
  bool exitBatchMenu = false;
  int preselection = 0;  // 1..9, or 0 for none
};

// A subsystem has reported an error that has not been shown yet: the caller reacts to it
// and clears it, and boxes drawn meanwhile have blank frames.
enum class ErrorFlag { None, Set };

// What the entry screen, the procedure input screen or the procedure interpreter asks of
// the menu loop when it returns. The loop sets None before each call and calls again
// until the screen or the run leaves it at None.
enum class PendingAction {
  None,             // finished
  CallAgain,        // the entry screen or the input screen goes on in the next call
  EvaluateFormula,  // the interpreter's formula is evaluated before its next step
  ExternalCommand,  // the interpreter's statement runs as an external command
  ListVariables,    // the variable listing is written and shown
};

struct SystemState {
  SystemState(Terminal& terminal, FileSystem& fileSystem) : console(terminal), files(fileSystem) {}

  Console console;
  FileSystem& files;

  std::string displayType = "COLOR";  // or "MONO"
  int colourScheme = 2;
  int borderStyle = 1;
  ColourRoles colours;

  int terminalNumber = 1;        // 1..99, from KL_TERMINAL
  std::string terminalId = "1";  // the number as text: it ends per-terminal file names
  // Held for the whole run, so that no other program in the directory starts as this
  // terminal; empty until start-up has taken it.
  std::unique_ptr<FileLock> terminalLock;
  std::string password;        // 20 characters, upper case
  int loginRecord = 0;         // the MENUS.DAT record the password matched
  std::string rememberedText;  // 8 characters, kept for a reset
  Settings settings;
  bool dictionaryMissing = false;

  std::string messageFileName = "KL.MSG";
  std::vector<std::string> startupTexts;  // the 14 lines of the start-up block
  std::string ignoreList;                 // the spelling checker's, from line 1 of the start-up texts
  std::vector<std::string> messages;      // the block loaded for the subsystem being called
  std::vector<std::string> functionNames;
  double globalNumber = 0;  // GLOBAL NUMBER of formulas; procedures assign it

  ErrorFlag errorFlag = ErrorFlag::None;
  PendingAction pendingAction = PendingAction::None;
  std::string currentTitle;

  // The menu loop's place: the current menu is a record of the working menu file.
  std::string currentMenu;
  int currentMenuNumber = 1;
  int previousMenuNumber = 1;
  bool repaintScreen = true;  // the next pass is the first after start-up or the settings
  BatchMenuState batchMenu;
  // This run was started by a reset and the user has not chosen anything yet: a further
  // failure now would only reset again, so it ends the program instead.
  bool restartedByReset = false;

  // Where the form and procedure choosers start: the position chosen or inserted last,
  // by directory file name ("BASE.DIR", "PROC.DIR"); 1 when none yet.
  std::map<std::string, int> directoryPositions;

  // What the editors keep between calls, and the marks they set for the entry screen.
  EditorState editor;
  EntryMarks entry;

  std::string terminalFileName() const { return "KL.C" + terminalId; }
};

}  // namespace kl
