/*
 * Runs the data entry and viewing screen of one form. openEntryScreen prepares the form, and
 * EntryScreen hands control to its FieldLoop, which calls back for the status and help lines and
 * for the keys. handleKey passes each key to a record action; true keeps the screen open, and only
 * leave can give false. The actions share shown_, where number 0 means a new record,
 * viewedStatus_, which selects live or deleted records, and visited_, the trail that F11 walks
 * back. Stepping and jumping to another record go through changesMayGo first.
 */
#include "main/entry/entry_screen.h"

#include <deque>
#include <optional>

#include "main/console/system_state.h"
#include "main/entry/entry_texts.h"
#include "main/entry/field_loop.h"
#include "main/entry/form_options_screen.h"
#include "main/entry/function_menu.h"
#include "main/entry/masked_editor.h"
#include "main/entry/prepared_form.h"
#include "main/entry/question_box.h"
#include "main/entry/record_saver.h"
#include "main/formula/number_text.h"
#include "main/storage/form_files.h"
#include "main/storage/form_options.h"
#include "main/storage/form_records.h"
#include "main/storage/form_storage.h"
#include "platform/bytes.h"
#include "platform/keys.h"
#include "platform/terminal.h"

namespace kl {

namespace {

// When the trail is full, its oldest record is dropped.
constexpr size_t kVisitedLimit = 20;
constexpr char kCtrlD = 4, kCtrlP = 16;
inline constexpr std::string_view kViewHelpLine = "F5=Forward  F4=Backward  F6=Clear  F3=Search (Use * as Wildcard)";

// The leading blank stands where a minus sign would, so 7 gives " 7" and can be joined straight to
// the text before it.
std::string numberShown(int32_t n) { return (n >= 0 ? " " : "") + std::to_string(n); }

class EntryScreen : public FieldLoopHost {
 public:
  EntryScreen(SystemState& state, FormStorage& storage, PreparedForm& form, bool viewMode,
              const EntryServices& services)
      : state_(state),
        storage_(storage),
        form_(form),
        view_(viewMode),
        services_(services),
        loop_(state, storage, form),
        records_(storage.files, form.form, storage.indexes),
        saver_(state, storage, loop_, records_),
        texts_(state) {}

  void run() {
    state_.editor.request.clear();
    // The marks live in the shared state, so those of an earlier entry screen must be cleared
    // before the first key.
    state_.entry = EntryMarks{};
    newRecord();
    loop_.run(*this);
    records_.close();
  }

  std::string statusLine() override {
    std::string line;
    int32_t count = records_.recordCount();
    if (view_)
      line = "Viewing" + numberShown(shown_.number) + texts_.line(58) + numberShown(count);
    else if (shown_.number == 0)
      line = texts_.line(56) + numberShown(count + 1);
    else
      line = texts_.line(57) + numberShown(shown_.number) + texts_.line(58) + numberShown(count);
    // The replacements below need a line that reaches their columns, so the padding comes first.
    line = padText(line, 80);
    if (private_) line.replace(31, 15, "Private Entries");
    if (viewingDeleted()) putAt(line, 58, texts_.line(61));
    if (state_.editor.request == "SPELL") putAt(line, 65, texts_.line(60));
    return line;
  }

  std::string helpLine() override {
    std::string line = plainHelpLine();
    if (!moreOffered_) return line;
    // At the end of the line's text, or over its last columns when it has no room left.
    std::string more = "  F3=More";
    // The added text has 9 characters, so at most 71 of the line are kept.
    line = trimRight(line).substr(0, 80 - more.size());
    return line + more;
  }

  // Deleted records come first, then the form's own text unless it is blank, then the viewing
  // keys, then the standard line.
  std::string plainHelpLine() {
    if (viewingDeleted()) return texts_.line(112);
    if (form_.form.hasStatusLine && !trim(form_.form.statusLine).empty()) return form_.form.statusLine;
    if (view_) return std::string(kViewHelpLine);
    return texts_.line(111);
  }

  bool handleKey(const std::string& key) override {
    // Remembered for afterKey, which withdraws the offer to search on after any other key. A key
    // chosen in the function menu passes here again, so F3 from the menu counts as well.
    keepMore_ = key == key::F3;
    // Taken before clearField sets the mark, so one F6 cannot count as both the first and the
    // second.
    bool secondF6 = key == key::F6 && state_.entry.firstF6;
    if (key != key::F6) state_.entry.firstF6 = false;
    if (key == key::F1) return functionMenu();
    if (key == key::F2) return saveRecord(false);
    if (key == key::F3) return search();
    if (key == key::F4) return stepRecord(-1);
    if (key == key::F5) return stepRecord(1);
    if (key == key::F6) return secondF6 ? clearRecord() : clearField();
    if (key == key::F7) return deleteRecord();
    if (key == key::F8) return saveRecord(true);
    if (key == key::F9) return goToRecord();
    if (key == key::F10) return viewDeleted();
    if (key == key::F11) return visitedRecord();
    if (key == key::F12) return formOptions();
    if (key.size() == 1 && (key[0] == kCtrlD || key[0] == kCtrlP)) return dial(key[0] == kCtrlP);
    if (key == key::Esc) return leave();
    return true;
  }

  void afterKey() override {
    if (!keepMore_) moreOffered_ = false;
    keepMore_ = false;
    bool changed = !view_ && loop_.changed();
    // The object exists exactly while there are unsaved changes; it is made once, not again for
    // each key.
    if (changed && !unsaved_) unsaved_.emplace(state_.console.terminal());
    if (!changed) unsaved_.reset();
    // Read after every key, because F12 may have changed the form's options.
    loop_.clearOnFirstKey = option(FormOption::ClearOnFirstKey);
  }

 private:
  // The column is 1-based, and text that would pass column 80 is cut: from column 58 on, 23
  // characters fit. The line must already be 80 long.
  static void putAt(std::string& line, int column, const std::string& text) {
    line.replace(static_cast<size_t>(column - 1), std::min(text.size(), size_t(81 - column)),
                 text.substr(0, size_t(81 - column)));
  }
  bool option(FormOption o) const { return formOption(form_.form, o); }
  bool viewingDeleted() const { return viewedStatus_ == kDeletedRecord; }
  int n() const { return loop_.fieldCount(); }

  bool ask(const std::string& question) { return askYesNo(state_, question); }

  // The change check before leaving the record: true when the action may go on.
  bool changesMayGo(bool always, int question, bool exceptCurrent = false) {
    if (view_ || !loop_.changed(exceptCurrent)) return true;
    // Without the form's option the changes are given up unasked, unless the caller insists on the
    // question, as leave does.
    if (!always && !option(FormOption::AskAbandon)) return true;
    return ask(texts_.line(question));
  }

  // Shows a blank record without adding to the F11 trail; leaveToNew is the variant that remembers
  // the record left.
  void newRecord() {
    shown_ = ShownRecord{};
    shown_.status = viewedStatus_;
    // System values follow the form's fields: with 10 fields, the sequence counter is value 12 and
    // the record number value 13.
    loop_.setSystemValue(n() + 2, form_.form.sequenceCounter);
    loop_.setSystemValue(n() + 3, 0);
    loop_.blankRecord();
    loop_.drawFields();
    loop_.showStatus();
  }

  void showRecord(int32_t number) {
    // New records have no number to return to, and showing the same record again must not fill the
    // trail.
    if (shown_.number > 0 && shown_.number != number) {
      if (visited_.size() == kVisitedLimit) visited_.pop_front();
      visited_.push_back(shown_.number);
    }
    Record record;
    char status = records_.readRecord(number, record);
    // A status of 0 means the record could not be had, so a blank one is shown instead.
    if (!status) return newRecord();
    shown_ = {number, status};
    loop_.setSystemValue(n() + 3, number);
    loop_.loadRecord(record.values);
    loop_.drawFields();
    loop_.showStatus();
  }

  // The next record from `from` in the direction with the status being viewed; 0 when
  // the search ran past the ends (or Esc stopped it while deleted records are searched).
  int32_t findRecord(int32_t from, int step) {
    int32_t count = records_.recordCount();
    Console& console = state_.console;
    std::string row25 = console.saveRectangle(25, 1, 25, 80);
    if (viewingDeleted()) console.writeAt(25, 1, padText(texts_.line(88), 80), state_.colours.statusLine);
    int32_t found = 0;
    // A start at 0 or past the count skips the loop and gives 0, so callers need not check the
    // ends.
    for (int32_t r = from; r >= 1 && r <= count; r += step) {
      if (viewingDeleted()) {
        // The blank after the number wipes the last digit when counting down from 100 to 99.
        console.writeAt(25, 20, std::to_string(r) + " ", state_.colours.statusLine);
        if (console.readKey() == key::Esc) break;
      }
      Record record;
      if (records_.readRecord(r, record) == viewedStatus_) {
        found = r;
        break;
      }
    }
    console.restoreRectangle(25, 1, row25);
    return found;
  }

  bool stepRecord(int step) {
    if (!changesMayGo(false, 75)) return true;
    int32_t count = records_.recordCount();
    // From a new record, F5 starts at the first record and F4 at the last. With 5 records, F5 on
    // record 5 starts at 6, finds nothing and shows a new record; the next F5 starts at 1.
    int32_t from = shown_.number == 0 ? (step > 0 ? 1 : count) : shown_.number + step;
    int32_t found = findRecord(from, step);
    if (found)
      showRecord(found);
    else
      leaveToNew();
    return true;
  }

  void leaveToNew() {
    if (shown_.number > 0) {
      if (visited_.size() == kVisitedLimit) visited_.pop_front();
      visited_.push_back(shown_.number);
    }
    newRecord();
  }

  bool saveRecord(bool asNew) {
    if (view_) return true;
    // Worked out before the save, which is handed shown_.
    bool wasNew = shown_.number == 0 || asNew;
    // Private entries must not move the form's sequence counter.
    records_.setSequenceUpdates(!private_);
    SaveOutcome outcome = saver_.save(shown_, asNew);
    // After a new record is saved, a blank one is ready for the next; a changed record stays on
    // the screen.
    if (outcome == SaveOutcome::Saved && wasNew) newRecord();
    if (outcome != SaveOutcome::Saved) loop_.showStatus();
    return true;
  }

  bool clearField() {
    // Set here so that a second F6 straight after this one clears the whole record.
    state_.entry.firstF6 = true;
    loop_.clearField(loop_.current);
    return true;
  }

  bool clearRecord() {
    state_.entry.firstF6 = false;
    // The first F6 has just cleared the current field, so that field's change is left out of the
    // check.
    if (!changesMayGo(false, 75, true)) return true;
    leaveToNew();
    return true;
  }

  bool deleteRecord() {
    if (view_ || viewingDeleted()) return true;
    if (shown_.number == 0) {
      loop_.showMessage(texts_.line(89), 800, true);
      return true;
    }
    if (option(FormOption::ConfirmDelete) && !ask(texts_.line(90))) return true;
    if (records_.recordCount() < shown_.number) {
      newRecord();  // another user packed the file: the record is gone
      return true;
    }
    // Kept for the message, which is built after the removal.
    int32_t number = shown_.number;
    if (!saver_.remove(shown_)) return true;
    loop_.showMessage(texts_.line(86) + numberShown(number) + texts_.line(91), 800, false);
    // Not leaveToNew, so the deleted record does not join the F11 trail.
    newRecord();
    return true;
  }

  bool goToRecord() {
    if (!changesMayGo(false, 75)) return true;
    Console& console = state_.console;
    int32_t count = records_.recordCount();
    std::string prompt = texts_.line(92);
    // The input is as wide as the highest record number: 250 records give 3 digits.
    int width = static_cast<int>(std::to_string(std::max(count, 1)).size());
    console.writeAt(2, 1, std::string(80, ' '), state_.colours.statusLine);
    console.writeAt(2, 1, prompt, state_.colours.statusLine);
    int column = static_cast<int>(prompt.size()) + 1;
    console.writeAt(2, column + width, texts_.line(35), state_.colours.statusLine);
    EditResult typed = editPlainLine(state_, {2, column, state_.colours.statusHighlight}, width, "");
    loop_.showStatus();
    if (typed.lastKey == key::Esc) return true;
    double wanted = numericValue(typed.text);
    if (wanted < 1 || count == 0) return true;
    // Limited before the conversion to an integer; 999 typed with 250 records shows record 250.
    showRecord(static_cast<int32_t>(std::min<double>(wanted, count)));
    return true;
  }

  bool viewDeleted() {
    if (viewingDeleted() || !changesMayGo(false, 75)) return true;
    // Set before the search, since findRecord looks for this status. It stays set when nothing is
    // found, until Esc goes back to live records.
    viewedStatus_ = kDeletedRecord;
    int32_t found = findRecord(1, 1);
    if (found)
      showRecord(found);
    else
      newRecord();
    return true;
  }

  bool visitedRecord() {
    if (visited_.empty() || !changesMayGo(false, 75)) return true;
    int32_t number = visited_.back();
    // The record is loaded here and not through showRecord, which would add the record being left
    // to the trail and make F11 swing between two records.
    visited_.pop_back();
    Record record;
    char status = records_.readRecord(number, record);
    // A number that can no longer be read is dropped from the trail, and the shown record stays.
    if (!status) return true;
    shown_ = {number, status};
    loop_.setSystemValue(n() + 3, number);
    loop_.loadRecord(record.values);
    loop_.drawFields();
    loop_.showStatus();
    return true;
  }

  bool functionMenu() {
    if (view_) return true;
    std::optional<std::string> key = functionMenuKey(state_);
    // The chosen key acts as if it had been pressed, and its result is passed on, so Esc from the
    // menu can end the screen.
    if (key) return handleKey(*key);
    loop_.showStatus();
    return true;
  }

  bool formOptions() {
    editFormOptions(state_, form_.form);
    return true;
  }

  bool search() {
    if (!services_.search) return true;
    // The last argument is true for a new search and false when F3 takes the last one on.
    SearchOutcome found = services_.search(loop_, viewedStatus_, !moreOffered_);
    moreOffered_ = found.more;
    // The change check comes before the record found replaces the one shown. The value
    // searched for is typed into the current field (and changes the fields derived from
    // it), so only what was typed into other fields counts.
    bool mayGo = view_ || !loop_.typedIntoOtherFields() || !option(FormOption::AskAbandon) || ask(texts_.line(75));
    if (found.record > 0 && mayGo) showRecord(found.record);
    // Drawn even when nothing was found or the user kept the record.
    loop_.drawScreen();
    return true;
  }

  bool dial(bool pulse) {
    // With an auto-dial field, Ctrl+D and Ctrl+P dial by tone and by pulse; without one, Ctrl+P
    // switches private entries and Ctrl+D does nothing.
    if (form_.autoDialField > 0) {
      if (services_.dial) services_.dial(loop_, pulse);
      return true;
    }
    if (pulse) togglePrivate();
    return true;
  }

  // The data and index files get the terminal's code in the second and third characters
  // of their names; the second Ctrl+P puts the form's own characters back.
  void togglePrivate() {
    if (!changesMayGo(false, 75)) return;
    FormDefinition& form = form_.form;
    if (!private_) {
      // The form's own names are kept before they are replaced, one index name per field, so that
      // switching back is exact.
      ownDataFile_ = form.dataFile;
      ownIndexFiles_.clear();
      for (int f = 1; f <= n(); ++f) ownIndexFiles_.push_back(form.fields[f].indexFile);
      auto privateName = [&](const std::string& name) {
        return privateEntriesName(name, form.directory.size(), state_.terminalId);
      };
      form.dataFile = privateName(form.dataFile);
      for (int f = 1; f <= n(); ++f)
        if (!form.fields[f].indexFile.empty()) form.fields[f].indexFile = privateName(form.fields[f].indexFile);
    } else {
      form.dataFile = ownDataFile_;
      for (int f = 1; f <= n(); ++f) form.fields[f].indexFile = ownIndexFiles_[size_t(f - 1)];
    }
    private_ = !private_;
    // Closed so that work does not go on in the files of the old names; the trail goes too,
    // because its numbers belong to the other data file.
    records_.close();
    visited_.clear();
    newRecord();
  }

  bool leave() {
    // From deleted records, Esc first returns to live ones; another Esc is needed to leave.
    if (viewingDeleted()) {
      viewedStatus_ = kLiveRecord;
      newRecord();
      return true;
    }
    if (!changesMayGo(true, 74)) return true;
    return false;
  }

  SystemState& state_;
  FormStorage& storage_;
  PreparedForm& form_;
  bool view_;
  const EntryServices& services_;
  // Members are built in the order declared, so loop_ and records_ exist before saver_, which is
  // given both.
  FieldLoop loop_;
  FormRecords records_;
  RecordSaver saver_;
  EntryTexts texts_;
  ShownRecord shown_;
  char viewedStatus_ = kLiveRecord;
  std::deque<int32_t> visited_;
  bool private_ = false;
  bool moreOffered_ = false;  // the last search can be taken on with F3
  bool keepMore_ = false;
  std::string ownDataFile_;
  std::vector<std::string> ownIndexFiles_;
  std::optional<UnsavedWork> unsaved_;
};

}  // namespace

void openEntryScreen(SystemState& state, FormStorage& storage, const std::string& form, bool viewMode,
                     const EntryServices& services) {
  std::optional<PreparedForm> prepared = prepareForm(state, storage, form);
  // Without a prepared form, no screen is opened.
  if (!prepared) return;
  // The screen holds references to the prepared form and the services, so both must last until run
  // returns.
  EntryScreen screen(state, storage, *prepared, viewMode, services);
  screen.run();
}

}  // namespace kl
