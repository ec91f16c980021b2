/*
 * Runs the input dialog that the writing imports share, and shows the notices about sources and
 * outcomes. One ImportScreen object serves one dialog and keeps the form, source, mode and skip
 * count, so they survive a failed try. Its run method alternates between editing and importing:
 * edit returns true only once ready accepts the input, runImport turns the fields into a request,
 * and staysOnInputScreen reports the outcome and decides whether to go round again. The notice and
 * the source check stand outside the class because the dBASE report uses them too.
 */
#include "main/admin/import_screen.h"

#include <optional>
#include <string>
#include <vector>

#include "main/admin/volume_screen.h"
#include "main/console/boxes.h"
#include "main/console/message_file.h"
#include "main/console/system_state.h"
#include "main/shell/directory_chooser.h"
#include "main/storage/directory_files.h"
#include "main/text/key_waiting.h"
#include "main/text/text_editors.h"
#include "platform/bytes.h"
#include "platform/keys.h"
#include "platform/run_time_error.h"

namespace kl {

namespace {

constexpr int kSourceWidth = 60, kSkipWidth = 10, kSkipColumn = 45;
constexpr int kNoticeMs = 3000, kRefusalMs = 5000;
constexpr int kMissingDefinitionLine = 5;  // of the storage block

// The progress line: a box over rows 10 to 12 and the text centred on row 11.
class ScreenProgress : public ImportProgress {
 public:
  // The box is drawn once here; each progress call then rewrites only row 11.
  explicit ScreenProgress(SystemState& state) : state_(state) {
    messageBox(state_, 10, 5, 12, 75, state_.colours.firstWindow);
  }
  void progress(std::string_view text) override {
    // Blanks columns 6 to 74, just inside the frame at 5 and 75, so a shorter text leaves nothing
    // of a longer one.
    state_.console.writeAt(11, 6, std::string(69, ' '), state_.colours.firstWindow);
    centreOnRow(state_, 11, std::string(text));
  }

 private:
  SystemState& state_;
};

class ImportScreen {
 public:
  ImportScreen(SystemState& state, FormStorage& storage, ImportKind kind)
      : state_(state),
        storage_(storage),
        kind_(kind),
        t_(readMessageBlock(state.files, state.messageFileName, kImportBlock)),
        source_(std::string(kSourceWidth, ' ')),
        skip_(padText("0", kSkipWidth)) {}

  void run() {
    // Rows 8 to 25 take in the input box, the progress box, the notices on rows 18 to 21 and the
    // status line on row 25.
    std::string saved = state_.console.saveRectangle(8, 1, 25, 80);
    for (;;) {
      if (!edit()) break;
      std::optional<ImportOutcome> outcome = runImport();
      if (outcome && !staysOnInputScreen(*outcome)) break;
    }
    state_.console.restoreRectangle(8, 1, saved);
  }

 private:
  const std::string& text(size_t line) const {
    static const std::string kNone;
    return line >= 1 && line <= t_.size() ? t_[line - 1] : kNone;
  }
  int items() const { return kind_ == ImportKind::FixedLength ? 4 : 3; }
  int attribute() const { return state_.colours.firstWindow; }

  void draw() {
    Console& con = state_.console;
    messageBox(state_, 8, 5, 16, 75, attribute());
    con.writeAt(9, 10, text(1), attribute());
    con.writeAt(10, 10, padText(title_, 20), attribute());
    con.writeAt(11, 10, text(2), attribute());
    con.writeAt(12, 10, source_, attribute());
    con.writeAt(13, 10, text(3), attribute());
    con.writeAt(14, 10, text(mode_ == ImportMode::Append ? 5 : 6), attribute());
    if (items() == 4) {
      con.writeAt(13, kSkipColumn, text(4), attribute());
      con.writeAt(14, kSkipColumn, skip_, attribute());
    }
    con.writeAt(25, 1, padText(text(7), 80), state_.colours.statusLine);
  }

  // The items until F2 with everything in order (true) or Esc (false).
  bool edit() {
    for (;;) {
      // Drawn again before each key, which is how a new mode, form or item becomes visible.
      draw();
      std::string key = keyOnItem();
      if (key == key::Esc) return false;
      if (key == key::F1) {
        mode_ = mode_ == ImportMode::Append ? ImportMode::Replace : ImportMode::Append;
      } else if (key == key::F2) {
        // When something is wrong, ready has already moved item_ to the item to correct, and the
        // loop goes on there.
        if (ready()) return true;
      } else if (key == key::Enter && item_ == 1) {
        chooseForm();
      } else if (key == key::Enter || key == key::Down) {
        // Wraps round: with three items, 1 goes to 2 and 3 goes back to 1.
        item_ = item_ % items() + 1;
      } else if (key == key::Up) {
        item_ = item_ == 1 ? items() : item_ - 1;
      }
    }
  }

  // Items 2 and 4 are edited in place and yield the key that ended the edit; on items 1 and 3 the
  // cursor just rests while a key is awaited.
  std::string keyOnItem() {
    bool clear = false;
    EditResult result;
    switch (item_) {
      case 2: result = editLine(state_, 12, 10, attribute(), source_, clear, "X"); break;
      case 4: result = editLine(state_, 14, kSkipColumn, attribute(), skip_, clear, "X"); break;
      default: state_.console.locate(item_ == 1 ? 10 : 14, 10); return waitForKey(state_, KeyWait{});
    }
    // The text is taken over whatever key ended the edit, so moving away or switching the mode
    // loses no typing.
    if (item_ == 2) source_ = result.text;
    if (item_ == 4) skip_ = result.text;
    if (result.lastKey != "ALT") return result.lastKey;
    // F1 is the mode key here, not the special-character picker.
    state_.editor.request.clear();
    state_.editor.rememberedRow = 0;
    return key::F1;
  }

  void chooseForm() {
    std::optional<int> chosen = chooseDirectoryEntry(state_, kFormDirectory);
    std::vector<FormDirectoryEntry> forms = readFormDirectory(state_.files);
    // The choice counts from 1. The directory is read after the choice, so the number is checked
    // against the entries now there.
    if (!chosen || *chosen > static_cast<int>(forms.size())) return;
    base_ = trim(forms[static_cast<size_t>(*chosen - 1)].fileName);
    title_ = forms[static_cast<size_t>(*chosen - 1)].title;
    item_ = 2;
  }

  // Blank means 0, "250" gives 250, and "12a" or more than 15 digits gives nothing. Fifteen digits
  // always fit in 64 bits, so stoull cannot overflow.
  std::optional<uint64_t> skipCount() const {
    std::string digits = trim(skip_);
    if (digits.empty()) return 0;
    if (digits.size() > 15 || digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::stoull(digits);
  }

  // Checks in the order of the items and stops at the first fault, making that item current.
  // Without a skip item the count keeps its initial "0" and passes.
  bool ready() {
    if (base_.empty()) {
      state_.console.beep();
      item_ = 1;
      return false;
    }
    if (!checkSourceFile(state_, trim(source_))) {
      item_ = 2;
      return false;
    }
    if (!skipCount()) {
      state_.console.beep();
      item_ = 4;
      return false;
    }
    return true;
  }

  std::optional<ImportOutcome> runImport() {
    // The header line flag is not given and stays false, so a delimited import started here treats
    // the first line as data.
    ImportRequest request{kind_, base_, "\"" + trim(title_) + "\"", trim(source_), mode_, skipCount().value_or(0)};
    ImportOutcome outcome;
    {
      ScreenProgress progress(state_);
      outcome = kl::runImport(storage_, request, t_, progress);
    }
    // The progress box is still on rows 10 to 12; this paints the input box over it before any
    // message appears.
    draw();
    return outcome;
  }

  // The messages of the end; true when the input screen stays for another try.
  bool staysOnInputScreen(const ImportOutcome& outcome) {
    // Refusals the user can do something about return true. Imported and LineTooLong leave the
    // switch instead, so that unconverted characters are reported for both before the dialog
    // closes.
    switch (outcome.status) {
      case ImportStatus::NotDbase: importNotice(state_, {std::string(kNotDbaseMessage)}, kNoticeMs); return true;
      case ImportStatus::Misfit:
        importNotice(state_, {text(18) + " " + orDash(outcome.dbaseField), text(19) + " " + orDash(outcome.formField)},
                     kRefusalMs);
        return true;
      case ImportStatus::UnsupportedField: importNotice(state_, {text(16)}, kRefusalMs); return true;
      // The file was there when ready looked, so it has changed since; checking again shows the
      // message.
      case ImportStatus::SourceMissing: checkSourceFile(state_, trim(source_)); return true;
      case ImportStatus::NoDefinition: {
        std::vector<std::string> lines = readMessageBlock(state_.files, state_.messageFileName, kStorageBlock);
        std::string caption = lines.size() >= kMissingDefinitionLine ? lines[kMissingDefinitionLine - 1] : "";
        importNotice(state_, {caption + base_ + ".DEF"}, kNoticeMs);
        return true;
      }
      case ImportStatus::Refused: return false;  // the pack's report has told the user
      case ImportStatus::LineTooLong: importNotice(state_, {text(17)}, kNoticeMs); break;
      case ImportStatus::Imported: break;
    }
    if (outcome.unconverted > 0)
      importNotice(state_, {text(20) + " " + std::to_string(outcome.unconverted)}, kNoticeMs);
    return false;
  }

  // Stands in for the side that has run out of fields, whose text is empty.
  static std::string orDash(const std::string& field) { return field.empty() ? "-" : field; }

  SystemState& state_;
  FormStorage& storage_;
  ImportKind kind_;
  std::vector<std::string> t_;
  std::string base_, title_;
  std::string source_, skip_;
  ImportMode mode_ = ImportMode::Append;
  // The current item: 1 the form, 2 the source, 3 the mode, 4 the bytes to skip, the last for the
  // fixed-length import only.
  int item_ = 1;
};

}  // namespace

void importNotice(SystemState& state, const std::vector<std::string>& rows, int milliseconds) {
  // One row of text lands on row 20, two rows on 19 and 20, both above the bottom frame on 21. The
  // caller waits until the delay is over.
  const int top = rows.size() > 1 ? 18 : 19;
  std::string saved = state.console.saveRectangle(top, 5, 21, 75);
  messageBox(state, top, 5, 21, 75, state.colours.firstWindow);
  for (size_t i = 0; i < rows.size(); ++i) centreOnRow(state, top + 1 + static_cast<int>(i), rows[i]);
  state.console.beep();
  state.console.delay(milliseconds);
  state.console.restoreRectangle(top, 5, saved);
}

bool checkSourceFile(SystemState& state, std::string_view path) {
  bool usable = false;
  try {
    // The order matters: an empty path never reaches the file system, and opening for reading
    // comes last to show that the file can be read, not just that it exists.
    usable = !path.empty() && sourceHasBytes(state.files, path) && state.files.open(path, OpenMode::Read) != nullptr;
  } catch (const RunTimeError&) {
    usable = false;  // a bad name or a file that cannot be read is no source either
  }
  if (usable) return true;
  std::vector<std::string> lines = readMessageBlock(state.files, state.messageFileName, kImportSourceBlock);
  importNotice(state, {lines.empty() ? std::string() : lines[0]}, kNoticeMs);
  return false;
}

void runImportScreen(SystemState& state, FormStorage& storage, ImportKind kind) {
  ImportScreen(state, storage, kind).run();
}

}  // namespace kl
