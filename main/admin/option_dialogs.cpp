/*
 * Runs two dialogs in which choosing an item moves its setting on to the next value. Each dialog
 * describes its items with functions, one giving the message line of the current value and one
 * doing the switch, and runOptionList works through them until the user leaves or a write fails. A
 * new value goes to the settings file first and into memory second. The list is built again on
 * each pass, so it shows the value just set.
 */
#include "main/admin/option_dialogs.h"

#include <functional>
#include <string>
#include <vector>

#include "main/console/date_line.h"
#include "main/console/message_file.h"
#include "main/console/system_state.h"
#include "main/shell/settings_change.h"
#include "main/text/choice_list.h"

namespace kl {

namespace {

// One item: its caption, the message line naming the current value, and the switch to the
// next value, false when it could not be written.
struct OptionItem {
  int captionLine;
  // A function and not a number, because the value changes while the dialog is open.
  std::function<int()> valueLine;
  std::function<bool()> switchValue;
};

// The texts of either dialog's block: lines 1 to 3 the captions, then the value names.
bool runOptionList(SystemState& state, MessageBlock block, const std::vector<OptionItem>& options) {
  std::vector<std::string> texts = readMessageBlock(state.files, state.messageFileName, block);
  Console& console = state.console;
  std::string saved = console.saveRectangle(5, 37, 12, 80);
  int highlighted = 1;
  bool written = true;
  // Only the first showing explodes; later passes just redraw the list with the new value.
  for (bool first = true; written; first = false) {
    std::vector<std::string> items;
    for (const OptionItem& o : options)
      items.push_back(messageLine(texts, o.captionLine) + messageLine(texts, o.valueLine()));
    ChoiceListResult result = choiceList(state, items,
                                         {.mode = ChoiceMode::Choice,
                                          .topRow = 6,
                                          .column = 40,
                                          .align = BoxAlign::Left,
                                          .colour = state.colours.overlaidWindow,
                                          .explode = first,
                                          .highlighted = highlighted});
    // Leaving the list keeps written true, so the caller can tell it from a failed write.
    if (result.choice < 1 || result.choice > static_cast<int>(options.size())) break;
    // Keeps the bar on the item just switched, so choosing again steps the same setting on.
    highlighted = result.choice;
    written = options[static_cast<size_t>(result.choice - 1)].switchValue();
  }
  console.restoreRectangle(5, 37, saved);
  return written;
}

// Writes the value and, when it is on disk, puts it in force.
template <typename Value>
bool switchTo(SystemState& state, const IntegerSetting& setting, int stored, Value& inMemory, Value value) {
  // A failed write returns before memory changes, so the running program keeps the old value. The
  // stored form is passed separately because the screen saver is a bool in memory but 0 or 1 in
  // the file.
  if (!saveSettings(state, SettingsChange().set(setting, stored))) return false;
  inMemory = value;
  return true;
}

// Any value but 2 gives 2, in step with the value lines, which show anything but 2 as the first
// choice.
int otherOf(int oneOrTwo) { return oneOrTwo == 2 ? 1 : 2; }

}  // namespace

void terminalOptionsDialog(SystemState& state) {
  Settings& s = state.settings;
  std::vector<OptionItem> options = {
      {1, [&s] { return s.screenSaver ? 4 : 5; },
       [&] { return switchTo(state, config::screenSaver, s.screenSaver ? 0 : 1, s.screenSaver, !s.screenSaver); }},
      {2, [&state] { return 5 + state.borderStyle; },
       [&state] {
         // Steps 1 to 2, 2 to 3 and 3 back to 1.
         int next = state.borderStyle % 3 + 1;
         return switchTo(state, config::borderStyle, next, state.borderStyle, next);
       }},
      {3, [&s] { return s.autoDialPort == 2 ? 10 : 9; },
       [&] {
         return switchTo(state, config::autoDialPort, otherOf(s.autoDialPort), s.autoDialPort, otherOf(s.autoDialPort));
       }},
  };
  if (!runOptionList(state, kOptionsDialogBlock, options)) state.errorFlag = ErrorFlag::Set;
}

void commonItemsDialog(SystemState& state) {
  Settings& s = state.settings;
  std::vector<OptionItem> options = {
      {1, [&s] { return s.dateOrder == "US" ? 5 : 4; },
       [&] {
         // The date order is text, so it cannot go through switchTo, which stores an int; the
         // steps are the same.
         std::string next = s.dateOrder == "US" ? "UK" : "US";
         if (!saveSettings(state, SettingsChange().set(config::dateOrder, next))) return false;
         s.dateOrder = next;
         // Comes after the assignment, so that row 1 is painted in the new order.
         paintDateAndTime(state);
         return true;
       }},
      {2, [&s] { return s.numberFormat == 2 ? 7 : 6; },
       [&] {
         return switchTo(state, config::numberFormat, otherOf(s.numberFormat), s.numberFormat, otherOf(s.numberFormat));
       }},
      {3, [&s] { return s.dateSeparator == 2 ? 9 : 8; },
       [&] {
         return switchTo(state, config::dateSeparator, otherOf(s.dateSeparator), s.dateSeparator,
                         otherOf(s.dateSeparator));
       }},
  };
  runOptionList(state, kCommonItemsBlock, options);
}

}  // namespace kl
