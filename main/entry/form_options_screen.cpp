/*
 * Lists four options with their current state and flips the chosen one until the list is left. The
 * flips go into a local copy, which is compared with the form's options at the end, so that
 * switching an option there and back writes nothing.
 */
#include "main/entry/form_options_screen.h"

#include <string>
#include <vector>

#include "main/console/system_state.h"
#include "main/entry/entry_texts.h"
#include "main/storage/form_definition.h"
#include "main/storage/form_options.h"
#include "main/text/choice_list.h"
#include "platform/bytes.h"
#include "platform/run_time_error.h"

namespace kl {

void editFormOptions(SystemState& state, FormDefinition& form) {
  EntryTexts texts(state);
  Console& console = state.console;
  std::string saved = console.saveRectangle(3, 1, 25, 80);
  // Padding to four characters keeps the indexing below in range for a shorter text.
  std::string options = padText(form.options, 4);
  for (;;) {
    std::vector<std::string> items;
    for (int i = 0; i < 4; ++i)
      items.push_back(padText(texts.line(63 + i), 34) + " " + texts.line(options[size_t(i)] == 'Y' ? 67 : 68));
    int choice =
        choiceList(state, items,
                   {.mode = ChoiceMode::Choice, .topRow = 6, .column = 60, .colour = state.colours.overlaidWindow})
            .choice;
    if (choice < 1 || choice > 4) break;
    char& c = options[size_t(choice - 1)];
    // Whatever is not Y, a blank included, becomes Y.
    c = c == 'Y' ? 'N' : 'Y';
  }
  console.restoreRectangle(3, 1, saved);
  if (options == form.options) return;
  try {
    writeFormOptions(state.files, form, options);
  } catch (const RunTimeError&) {
    form.options = options;  // in force for this session all the same
  }
}

}  // namespace kl
