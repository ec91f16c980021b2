/*
 * Finds a password, builds the working menus from it and fills in the settings the run needs. At a
 * first start identifyUser tries KLP, then KL.CMD, then a waiting reset block, each replacing the
 * one before; if these leave nothing, it looks for a free-entry menu, and only then opens the
 * prompt. The start-up texts must be read first, since the prompt and the farewell take their
 * lines from them. A password found without the prompt gets one try; a typed one can be repeated
 * until Esc.
 */
#include "main/startup/log_in.h"

#include <cstdlib>

#include "main/console/boxes.h"
#include "main/console/date_line.h"
#include "main/console/message_file.h"
#include "main/console/system_state.h"
#include "main/shell/configuration.h"
#include "main/shell/menu_definitions.h"
#include "main/shell/working_menus.h"
#include "main/startup/farewell.h"
#include "main/startup/reset_block.h"
#include "main/text/text_editors.h"
#include "platform/bytes.h"

namespace kl {

namespace {

constexpr int kStartupTextLines = 14;
constexpr size_t kPasswordWidth = 20;

// Gives the form in which menu passwords are compared: "abc" becomes "ABC" and 17 blanks. An empty
// text becomes 20 blanks, which isBlank still takes as no password.
std::string passwordField(std::string_view text) { return upperCase(padText(text, kPasswordWidth)); }
bool isBlank(std::string_view text) { return trim(text).empty(); }

// Line k (1-based) of the start-up texts.
const std::string& startupText(const SystemState& state, int k) {
  return state.startupTexts[static_cast<size_t>(k - 1)];
}

void readStartupTexts(SystemState& state) {
  state.startupTexts = readMessageBlock(state.files, state.messageFileName, kStartupBlock, kStartupTextLines);
  state.ignoreList = startupText(state, 1);
  std::string messageFile = trim(startupText(state, 2));
  // Message blocks read by this name from now on come from the named file; the texts already
  // loaded stay.
  if (!messageFile.empty()) state.messageFileName = messageFile;
}

// The launcher's hand-over: a flag, then the password of its P= option.
void takeCommandFile(SystemState& state) {
  if (!state.files.exists(kCommandFile)) return;
  {
    auto file = state.files.open(kCommandFile, OpenMode::Read);
    // The flag fills bytes 0 and 1, so the password starts at offset 2.
    std::string password = file->readAt(2, kPasswordWidth);
    if (!isBlank(password)) state.password = passwordField(password);
  }
  // The inner block has let go of the file by now, so it is closed before it is removed.
  state.files.remove(kCommandFile);
}

// After a fatal error the same menu record logs in again; a record that is no longer
// there leaves the password blank, so that the prompt is shown.
void takeResetLogin(SystemState& state) {
  std::optional<ResetBlock> block = takeResetBlock(state);
  if (!block) return;
  state.restartedByReset = true;
  state.rememberedText = block->rememberedText;
  std::vector<MenuRecord> menus = readMenuDefinitions(state.files);
  int n = block->loginRecord;
  // Records count from 1: record 3 is menus[2], while 0 or a number past the end gives no
  // password.
  state.password = n >= 1 && n <= static_cast<int>(menus.size())
                       ? passwordField(menus[static_cast<size_t>(n - 1)].password)
                       : std::string();
}

// The password of the first menu that lets everybody in, or "".
std::string freeEntryPassword(SystemState& state) {
  // Trailing blanks and letter case do not matter, so "FreeEntry  " matches as well.
  for (const MenuRecord& menu : readMenuDefinitions(state.files))
    if (upperCase(trimRight(menu.password)) == "FREEENTRY") return passwordField(menu.password);
  return "";
}

void showPromptBox(SystemState& state) {
  messageBox(state, 10, 15, 14, 65, state.colours.firstWindow);
  state.console.writeAt(12, 23, startupText(state, 11), state.colours.firstWindow);
}

// One entry at the prompt: a password that is not blank, or nothing after Esc.
std::optional<std::string> promptForPassword(SystemState& state) {
  for (;;) {
    state.console.writeAt(13, 20, std::string(40, ' '), state.colours.firstWindow);
    bool clearOnFirstKey = false;
    EditResult entry = editLine(state, 13, 30, state.colours.fieldColour, std::string(kPasswordWidth, ' '),
                                clearOnFirstKey, startupText(state, 12));
    state.console.setCursor(false);
    // Tested before the text, so Esc leaves even when something has been typed.
    if (entry.lastKey == key::Esc) return std::nullopt;
    if (!isBlank(entry.text)) return passwordField(entry.text);
    state.console.beep();
  }
}

void refuseOutsidePassword(SystemState& state) {
  messageBox(state, 12, 20, 14, 60, state.colours.firstWindow);
  state.console.writeAt(13, 24, "Invalid Password on Command Line !", state.colours.firstWindow);
  state.console.waitForKey();  // keys typed before the box are dropped
}

}  // namespace

void readTerminalSettings(SystemState& state) {
  // Comes first because the reads below need the terminal's own file.
  ensureTerminalFile(state);
  state.colourScheme = readConfig(state, config::colourScheme);
  state.settings.screenSaver = readConfig(state, config::screenSaver) == 1;
  state.borderStyle = readConfig(state, config::borderStyle);
  state.settings.autoDialPort = readConfig(state, config::autoDialPort);
  state.settings.dateOrder = readConfig(state, config::dateOrder);
  state.settings.numberFormat = readConfig(state, config::numberFormat);
  state.settings.dateSeparator = readConfig(state, config::dateSeparator);
  // The rates that "Alter VAT Rates" stored, so that they outlive the run.
  for (int k = 1; k <= 5; ++k)
    state.settings.vatRates[static_cast<size_t>(k - 1)] = readConfig(state, config::vatRate(k));
}

bool identifyUser(SystemState& state, bool restart) {
  Console& console = state.console;
  console.writeAt(1, 1, std::string(kColumns, ' '), state.colours.defaultText);
  console.writeAt(2, 1, std::string(kColumns, ' '), state.colours.statusLine);
  paintDateAndTime(state);
  readStartupTexts(state);

  if (!restart) {
    const char* variable = std::getenv("KLP");
    if (variable && *variable) state.password = passwordField(variable);
    takeCommandFile(state);
  }
  // Comes after KLP and KL.CMD so that the reset block overrides them, even with no password when
  // its menu record is gone.
  takeResetLogin(state);
  if (restart) {
    // Removes kRestartMarker, which is not blank and would otherwise be tried as a password from
    // outside.
    state.password.clear();
  } else {
    readTerminalSettings(state);
  }

  // Decides what a refusal means: a password from outside ends the program, while a typed one
  // brings the prompt back.
  bool fromOutside = !isBlank(state.password);
  if (!fromOutside) {
    state.password = freeEntryPassword(state);
    fromOutside = !state.password.empty();
  }
  bool promptShown = false;
  for (;;) {
    if (!fromOutside) {
      // The box is drawn once; each further try only blanks and reopens the entry field.
      if (!promptShown) showPromptBox(state);
      promptShown = true;
      std::optional<std::string> typed = promptForPassword(state);
      if (!typed) {
        showFarewell(state, startupText(state, 14));
        return false;
      }
      state.password = *typed;
    }
    if (buildWorkingMenus(state, state.password)) break;
    if (fromOutside) {
      refuseOutsidePassword(state);
      showFarewell(state, startupText(state, 14));
      return false;
    }
    state.errorFlag = ErrorFlag::None;  // the beep has told the user; the prompt asks again
  }
  writeConfig(state, config::rememberedText(ConfigFile::Terminal), "");
  state.rememberedText = padText(state.rememberedText, 8);
  return true;
}

}  // namespace kl
