#include "main/shell/screen_storage_report.h"

#include <string>

#include "main/console/boxes.h"
#include "main/console/centred_text.h"
#include "main/console/system_state.h"
#include "platform/bytes.h"

namespace kl {

namespace {

constexpr int kProgressMs = 100;  // how often a long build shows the screen

}  // namespace

// The fixed text, and under it the file, so that the user knows which form to pack.
void ScreenStorageReport::inconsistentIndex(std::string_view indexFile) {
  Console& console = state_.console;
  const std::string text = "Inconsistent Index - Please Repack this Form OK!";
  std::string name = "Index file " + std::string(indexFile);
  if (name.size() > 48) name = name.substr(name.size() - 48);
  int attribute = state_.colours.overlaidWindow;
  std::string saved = console.saveRectangle(11, 13, 15, 69);
  console.beep();
  messageBox(state_, 11, 14, 14, 66, attribute);
  console.writeAt(12, (80 - static_cast<int>(text.size())) / 2, text, attribute);  // centred: even length
  console.writeAt(13, centredColumn(name.size()), name, attribute);
  console.present();
  while (console.readKey().empty()) console.idle();
  console.restoreRectangle(11, 13, saved);
}

void ScreenStorageReport::indexingRecord(std::string_view fieldName, int64_t record, int64_t count) {
  std::string text =
      "Indexing \"" + trimRight(fieldName) + "\" - Record " + std::to_string(record) + " of " + std::to_string(count);
  Console& console = state_.console;
  console.writeAt(12, centredColumn(text.size()), text, console.readAttributeAt(12, 40));
  if (record == 1 || console.milliseconds() - lastPresent_ >= kProgressMs) {
    console.present();
    lastPresent_ = console.milliseconds();
  }
}

void ScreenStorageReport::rebuildingDirectories(std::string_view caption) {
  messageBox(state_, 8, 20, 14, 60, state_.colours.firstWindow);
  std::string shown(caption.substr(0, 37));
  state_.console.writeAt(10, centredColumn(shown.size()), shown, state_.colours.firstWindow);
}

void ScreenStorageReport::listingTitle(std::string_view title) {
  state_.console.writeAt(12, 22, std::string(37, ' '), state_.colours.firstWindow);
  state_.console.writeAt(12, centredColumn(title.size()), title, state_.colours.firstWindow);
}

}  // namespace kl
