/*
 * Draws the progress, warnings and recovery notices of form storage over the current screen. keep
 * pushes the covered cells on a stack and putBack restores the newest, so boxes nest: a warning
 * during a pack removes itself and leaves the pack's box for packEnds. Begin and end calls must
 * therefore come in pairs. Progress lines share one time stamp, which limits how often a long job
 * sends the screen. Some captions come from the message file through text(), the others are
 * written out here.
 */
#include "main/shell/screen_storage_report.h"

#include <algorithm>
#include <string>

#include "main/console/boxes.h"
#include "main/console/centred_text.h"
#include "main/console/message_file.h"
#include "main/console/system_state.h"
#include "platform/bytes.h"
#include "platform/run_time_error.h"

namespace kl {

namespace {

constexpr int kProgressMs = 100;  // how often a long job shows the screen

// Lines of the message file's storage block.
constexpr int kHeadingLine = 1, kCountCaptionLine = 2, kPercentLine = 3, kIndexCaptionLine = 4;
constexpr int kMissingDefinitionLine = 5, kPackRefusedLine = 6, kUnnamedLine = 7, kUnnamedEndLine = 8;
constexpr int kRecoveryFailedLine = 9;

// A number as the system prints it: one leading blank.
std::string printed(int64_t n) { return " " + std::to_string(n); }

// Trailing blanks go first, so that the closing quote stands right after the name.
std::string quoted(std::string_view text) { return "\"" + trimRight(text) + "\""; }

}  // namespace

// Read once for each message file: auto pack shows a caption with every record it counts.
std::string ScreenStorageReport::text(int line) {
  // The directory is part of the key, so the texts are read again when the data directory changes,
  // even if the file has the same name there.
  std::string file = state_.files.currentDirectory() + "/" + state_.messageFileName;
  if (file != textsFile_) {
    try {
      texts_ = readMessageBlock(state_.files, state_.messageFileName, kStorageBlock);
    } catch (const RunTimeError&) {
      texts_.clear();  // start-up has checked the file; one that went since costs only the captions
    }
    // Set after a failed read too, so that a missing file is not tried again for every caption.
    textsFile_ = file;
  }
  return line >= 1 && line <= int(texts_.size()) ? texts_[size_t(line - 1)] : "";
}

void ScreenStorageReport::keep(int top, int left, int bottom, int right) {
  // Must come before the box is drawn, or putBack would restore the box itself.
  kept_.push_back({top, left, state_.console.saveRectangle(top, left, bottom, right)});
}

void ScreenStorageReport::putBack() {
  if (kept_.empty()) return;
  state_.console.restoreRectangle(kept_.back().top, kept_.back().left, kept_.back().cells);
  kept_.pop_back();
}

void ScreenStorageReport::showProgress(int row, const std::string& line, bool first) {
  Console& console = state_.console;
  // The colours are taken from what already stands at column 40, so the line fits any box. The row
  // is not blanked: a line shorter than the last would leave its ends standing, so the row has to
  // be cleared when the wording changes.
  console.writeAt(row, centredColumn(line.size()), line, console.readAttributeAt(row, 40));
  // If the screen was last sent at 1000 ms, a record at 1060 is written but not sent, and one at
  // 1100 sends it again. The first record is sent regardless, so the user sees at once that the
  // job has begun.
  if (first || console.milliseconds() - lastPresent_ >= kProgressMs) {
    console.present();
    lastPresent_ = console.milliseconds();
  }
}

void ScreenStorageReport::showFor(int milliseconds) { state_.console.delay(milliseconds); }

void ScreenStorageReport::warn(int top, const std::vector<std::string>& lines) {
  Console& console = state_.console;
  size_t width = 0;
  for (const std::string& l : lines) width = std::max(width, l.size());
  // The limit also protects the next line, where 40 - width / 2 is unsigned and would wrap for a
  // very long text.
  width = std::min<size_t>(width, 72);
  // Two columns of margin on the left and the same on the right: width 40 gives columns 18 to 61.
  // At the full 72 the left edge would be 2, is held at 3, and the right edge comes to 78.
  int left = std::max(3, int(40 - width / 2) - 2), right = std::min(78, left + int(width) + 3);
  int bottom = top + int(lines.size()) + 1;
  int attribute = state_.colours.overlaidWindow;
  // Keeps the full width and one row more than the box, but not beyond row 25. Two lines from row
  // 6 make a box down to row 9, with rows 6 to 10 kept.
  keep(top, 1, std::min(bottom + 1, 25), 80);
  console.beep();
  messageBox(state_, top, left, bottom, right, attribute);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string shown = lines[i].substr(0, width);
    console.writeAt(top + 1 + int(i), centredColumn(shown.size()), shown, attribute);
  }
  // The screen is sent before the wait, since the loop below does no more than poll for a key.
  console.present();
  while (console.readKey().empty()) console.idle();
  putBack();
}

// The fixed text, and under it the file, so that the user knows which form to pack.
void ScreenStorageReport::inconsistentIndex(std::string_view indexFile) {
  Console& console = state_.console;
  const std::string text = "Inconsistent Index - Please Repack this Form OK!";
  std::string name = "Index file " + std::string(indexFile);
  // The front is cut off, not the end, because the end of a path names the file.
  if (name.size() > 48) name = name.substr(name.size() - 48);
  int attribute = state_.colours.overlaidWindow;
  // Kept in a local string and not on the stack, as the box is gone again before this method
  // returns.
  std::string saved = console.saveRectangle(11, 13, 15, 69);
  console.beep();
  messageBox(state_, 11, 14, 14, 66, attribute);
  // 48 characters start at column 16.
  console.writeAt(12, (80 - static_cast<int>(text.size())) / 2, text, attribute);  // centred: even length
  console.writeAt(13, centredColumn(name.size()), name, attribute);
  console.present();
  while (console.readKey().empty()) console.idle();
  console.restoreRectangle(11, 13, saved);
}

void ScreenStorageReport::indexingRecord(std::string_view fieldName, int64_t record, int64_t count) {
  // printed supplies the blank before each number, so the words around it end without one: "Record
  // 5 of 20".
  showProgress(12, "Indexing \"" + trimRight(fieldName) + "\" - Record" + printed(record) + " of" + printed(count),
               record == 1);
}

void ScreenStorageReport::rebuildingDirectories(std::string_view caption) {
  // The cells under this box are not kept and no end call belongs to it, so it stays until
  // something else is drawn there.
  messageBox(state_, 8, 20, 14, 60, state_.colours.firstWindow);
  std::string shown(caption.substr(0, 37));
  state_.console.writeAt(10, centredColumn(shown.size()), shown, state_.colours.firstWindow);
}

void ScreenStorageReport::listingTitle(std::string_view title) {
  // Columns 22 to 58 are blanked first, or a short title would stand between the ends of a longer
  // one before it.
  state_.console.writeAt(12, 22, std::string(37, ' '), state_.colours.firstWindow);
  state_.console.writeAt(12, centredColumn(title.size()), title, state_.colours.firstWindow);
}

void ScreenStorageReport::packBegins() {
  keep(9, 1, 24, 80);
  messageBox(state_, 11, 5, 13, 75, state_.colours.firstWindow);
}

void ScreenStorageReport::packingRecord(std::string_view title, int64_t record, int64_t count) {
  showProgress(12, "Packing " + std::string(title) + " - Record" + printed(record) + "  of " + printed(count),
               record == 1);
}

void ScreenStorageReport::packRebuildsIndex() {
  // Clears the packing line from columns 9 to 70, since the index line that follows on this row
  // may be shorter. The blanks take the row's own colours.
  state_.console.writeAt(12, 9, std::string(62, ' '), state_.console.readAttributeAt(12, 40));
}

void ScreenStorageReport::packEnds() { putBack(); }

void ScreenStorageReport::waitForFile(std::string_view, int milliseconds) { showFor(milliseconds); }

void ScreenStorageReport::packRefused(std::string_view title) {
  // The warning keeps and restores its own cells, so the progress box is back once a key is
  // pressed.
  warn(11, {text(kPackRefusedLine) + std::string(title)});
}

void ScreenStorageReport::autoPackBegins() {
  keep(6, 8, 18, 74);
  messageBox(state_, 9, 10, 15, 70, state_.colours.firstWindow);
}

void ScreenStorageReport::autoPackChecks(std::string_view title) {
  Console& console = state_.console;
  int attribute = state_.colours.firstWindow;
  // Clears columns 12 to 68 of the inside, so that the counts of the form before do not show under
  // the new heading.
  for (int row = 10; row <= 14; ++row) console.writeAt(row, 12, std::string(57, ' '), attribute);
  std::string heading = text(kHeadingLine) + quoted(title);
  console.writeAt(10, centredColumn(heading.size()), heading, attribute);
  console.writeAt(12, 12, text(kCountCaptionLine), attribute);
  showFor(500);
}

void ScreenStorageReport::autoPackCounts(int64_t record, int64_t count, int64_t deleted, int percent) {
  Console& console = state_.console;
  int attribute = state_.colours.firstWindow;
  // The numbers are written into the caption that autoPackChecks put on row 12, so that call has
  // to come first. Changing the caption's wording means checking columns 21, 49 and 63.
  console.writeAt(12, 21, std::to_string(record), attribute);
  console.writeAt(12, 49, std::to_string(deleted), attribute);
  // Padded to six places, so that a shorter figure leaves nothing of a longer one behind it.
  console.writeAt(12, 63, padText(std::to_string(percent) + text(kPercentLine), 6), attribute);
  // Tested before record == 1, so a form with a single record also stays readable for a second.
  if (record == count) {
    showFor(1000);
  } else if (record == 1 || console.milliseconds() - lastPresent_ >= kProgressMs) {
    console.present();
    lastPresent_ = console.milliseconds();
  }
}

void ScreenStorageReport::autoPackChecksIndex(std::string_view fieldName) {
  int attribute = state_.colours.firstWindow;
  state_.console.writeAt(14, 12, text(kIndexCaptionLine) + quoted(fieldName), attribute);
  showFor(1000);
  // Blanked after the second is over, so the next index's caption starts on an empty row.
  state_.console.writeAt(14, 12, std::string(58, ' '), attribute);
}

void ScreenStorageReport::autoPackEnds() { putBack(); }

void ScreenStorageReport::autoPackStops(std::string_view definitionFile) {
  warn(6, {text(kMissingDefinitionLine) + std::string(definitionFile)});
}

void ScreenStorageReport::reformatUndone(std::string_view) {
  Console& console = state_.console;
  int attribute = state_.colours.overlaidWindow;
  // Stays on the stack after the three seconds; recoveryEnds takes the box away.
  keep(5, 12, 12, 70);
  messageBox(state_, 6, 15, 10, 65, attribute);
  console.writeAt(7, 19, "A Reformatting Process has been Interrupted", attribute);
  console.writeAt(8, 19, "The New Form Design has been Lost", attribute);
  console.writeAt(9, 19, "Restoring Form to its Previous State...", attribute);
  console.beep();
  showFor(3000);
}

void ScreenStorageReport::repackingBegins() {
  // The box is kept and drawn once here, while repacking can be called for several forms and
  // writes its lines into the same box.
  keep(5, 12, 12, 70);
  messageBox(state_, 6, 15, 9, 65, state_.colours.overlaidWindow);
}

void ScreenStorageReport::repacking(std::string_view) {
  Console& console = state_.console;
  int attribute = state_.colours.overlaidWindow;
  console.writeAt(7, 19, "A Form Packing Process has been Interrupted", attribute);
  console.writeAt(8, 19, "Re - Packing the File.......", attribute);
  console.beep();
  showFor(3000);
}

void ScreenStorageReport::recoveryEnds() { putBack(); }

// The longer of the two lines sets the width of the box, and each line is centred by itself.
void ScreenStorageReport::reformatUnnamed() { warn(6, {text(kUnnamedLine), text(kUnnamedEndLine)}); }

void ScreenStorageReport::recoveryFailed(std::string_view file) {
  warn(6, {text(kRecoveryFailedLine) + std::string(file)});
}

}  // namespace kl
