/*
 * Reads a form with the settings of this terminal and turns a missing choice list or a damaged
 * definition into a message box. loadForm takes its settings from formLoadSettings, which draws on
 * the same block of message texts as reportMissingChoiceList. Each box saves the screen beneath
 * it, waits for a key and puts the screen back before loadForm returns.
 */
#include "main/shell/form_load_screen.h"

#include "main/console/boxes.h"
#include "main/console/centred_text.h"
#include "main/console/message_file.h"
#include "main/console/system_state.h"
#include "main/storage/form_files.h"
#include "main/storage/storage_messages.h"

namespace kl {

namespace {

// Start-up makes sure the message file exists; should it vanish, the texts are empty.
std::vector<std::string> entryScreenTexts(SystemState& state) {
  // The full number of empty lines keeps the fixed indexes used by the callers inside the vector.
  if (!state.files.exists(state.messageFileName)) return std::vector<std::string>(kEntryScreenLines);
  return readMessageBlock(state.files, state.messageFileName, kEntryScreenBlock, kEntryScreenLines);
}

void reportMissingChoiceList(SystemState& state, const std::string& field) {
  std::vector<std::string> texts = entryScreenTexts(state);
  // The line constants count from 1 and the vector from 0. The field name stands between the two
  // texts.
  std::string text = texts[kChoiceListMissingLine - 1] + field + texts[kChoiceListMissingEndLine - 1];
  // With 58 characters the text runs from column 40 - 29 = 11 to column 68, within the box edges
  // at 10 and 70.
  if (text.size() > 58) text.resize(58);
  Console& console = state.console;
  std::string saved = console.saveRectangle(9, 8, 13, 74);
  console.beep();
  messageBox(state, 10, 10, 12, 70, state.colours.overlaidWindow);
  console.writeAt(11, 40 - static_cast<int>(text.size()) / 2, text, state.colours.overlaidWindow);
  while (console.readKey().empty()) console.idle();
  console.restoreRectangle(9, 8, saved);
}

// What cannot be read is named, with the way out.
void reportDamagedDefinition(SystemState& state, const std::string& file) {
  const std::string lines[] = {"The form definition " + file + " is damaged.",
                               "Build it again with kldesign, or restore it."};
  Console& console = state.console;
  // restoreRectangle is given only the top left corner, so 9, 8 must be the same in both calls.
  std::string saved = console.saveRectangle(9, 8, 14, 74);
  console.beep();
  messageBox(state, 10, 10, 13, 70, state.colours.overlaidWindow);
  for (int i = 0; i < 2; ++i) {
    std::string text = lines[i].substr(0, 58);
    console.writeAt(11 + i, centredColumn(text.size()), text, state.colours.overlaidWindow);
  }
  console.waitForKey();  // keys typed before the box must not sweep it away
  console.restoreRectangle(9, 8, saved);
}

}  // namespace

FormLoadSettings formLoadSettings(SystemState& state) {
  FormLoadSettings settings;
  settings.dashDateSeparator = state.settings.dateSeparator == 2;
  settings.colours = state.colours;
  settings.formulaMandatory = entryScreenTexts(state)[kFormulaMandatoryLine - 1];
  return settings;
}

std::optional<FormDefinition> loadForm(SystemState& state, std::string_view directory, std::string_view base) {
  FormLoadResult result = FormDefinition::read(state.files, directory, base, formLoadSettings(state));
  if (result.failure == FormLoadResult::Failure::MissingChoiceList) reportMissingChoiceList(state, result.field);
  // A damaged definition can still come with a form; it supplies the file name for the box and is
  // then withheld from the caller.
  if (result.form && result.damaged) {
    reportDamagedDefinition(state, result.form->definitionFile());
    return std::nullopt;
  }
  // A member of a local object is not moved by itself on return; without std::move the form would
  // be copied.
  return std::move(result.form);
}

}  // namespace kl
