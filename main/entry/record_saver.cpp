/*
 * Decides whether the record on the screen may be written, then writes or deletes it. save works
 * in a fixed order: it derives values, looks for a duplicate in the unique field, looks for empty
 * mandatory fields, and only then writes under a lock. The values come from the FieldLoop, and a
 * failed check sets its current field so that the user lands on the field at fault. FormBusy and
 * RunTimeError from the checks and writes are turned into a box and a result here.
 */
#include "main/entry/record_saver.h"

#include <cmath>

#include "main/console/boxes.h"
#include "main/console/centred_text.h"
#include "main/console/system_state.h"
#include "main/entry/editor_common.h"
#include "main/entry/entry_texts.h"
#include "main/entry/field_editors.h"
#include "main/entry/field_loop.h"
#include "main/formula/number_text.h"
#include "main/storage/field_values.h"
#include "main/storage/form_storage.h"
#include "platform/bytes.h"
#include "platform/run_time_error.h"

namespace kl {

namespace {

// Expects a field number from 1 up; 0 would wrap round to a huge index.
size_t at(int field) { return static_cast<size_t>(field) - 1; }

// Shows 12 as " 12" and -3 as "-3": the blank takes the place of the sign.
std::string numberShown(int32_t n) { return (n >= 0 ? " " : "") + std::to_string(n); }

constexpr const char* kBusyText = "The form is busy on another terminal.";

}  // namespace

int RecordSaver::uniqueClash(const ShownRecord& record) {
  const FormDefinition& form = loop_.form().form;
  int f = form.uniqueField;
  if (f < 1 || f > form.fields.fieldCount() || records_.recordCount() == 0) return 0;
  const FieldDescriptor& field = form.fields[f];
  const std::string& value = loop_.values.stored[at(f)];
  // An empty value never clashes, so many records may leave the unique field blank.
  if (!field.isIndexed() || trim(value).empty()) return 0;
  std::string file = form.directory + field.indexFile;
  IndexStore& indexes = storage_.indexes;
  if (!state_.files.exists(file)) return 0;
  char match = field.isNumber() ? 'N' : 'E';
  // The first search passes 1 and the following ones 2, until no record number comes back. The
  // record itself is skipped: for record 7, hits 7 and 12 give a clash, a lone 7 gives none. A new
  // record has number 0, so any hit clashes.
  for (int32_t n = indexes.searchKey(file, field.length, value, 1, match); n > 0;
       n = indexes.searchKey(file, field.length, value, 2, match))
    if (n != record.number) return f;
  return 0;
}

bool RecordSaver::mandatory(int field) {
  const FieldDescriptor& d = loop_.form().form.fields[field];
  if (d.mandatorySetting == kAlwaysMandatory) return true;
  if (d.mandatorySetting != kMandatoryByFormula || d.mandatoryFormula < 1) return false;
  const std::vector<std::string>& formulas = loop_.form().mandatoryFormulas;
  // A formula position beyond the list makes the field optional.
  if (static_cast<size_t>(d.mandatoryFormula) > formulas.size()) return false;
  FormulaResult result = loop_.engine().evaluateFormula(formulas[static_cast<size_t>(d.mandatoryFormula) - 1], field);
  // The result is rounded to a whole number before the test, so 0.4 means no, while 0.6 and -1
  // mean yes.
  return roundHalfEven(std::fabs(numericValue(result.text))) != 0;
}

int RecordSaver::missingMandatory() {
  const FieldTable& fields = loop_.form().form.fields;
  for (int f = 1; f <= fields.fieldCount(); ++f) {
    if (!mandatory(f)) continue;
    const FieldDescriptor& d = fields[f];
    const std::string& stored = loop_.values.stored[at(f)];
    const std::string& edit = loop_.values.editTexts[at(f)];
    // A number is missing if either its edit text or its stored form is blank; a text is missing
    // if it holds only blanks and carriage returns.
    bool missing = d.isNumber() ? trim(edit).empty() || isBlankNumber(stored)
                                : stored.find_first_not_of(" \r") == std::string::npos;
    // The fixed characters of a mask can make an untouched field look filled, so it is compared
    // with its empty edit text.
    if (trimRight(d.editMask).size() > 0 && edit == emptyEditText(d)) missing = true;
    if (missing) return f;
  }
  return 0;
}

void RecordSaver::reportFailure(const std::string& what, const std::string& detail) {
  Console& console = state_.console;
  std::string saved = console.saveRectangle(9, 8, 14, 74);
  console.beep();
  messageBox(state_, 10, 10, 13, 70, state_.colours.overlaidWindow);
  std::string lines[] = {what, detail};
  for (int i = 0; i < 2; ++i) {
    // Cut to 58 characters to stay inside the box, which spans columns 10 to 70.
    std::string text = lines[i].substr(0, 58);
    console.writeAt(11 + i, centredColumn(text.size()), text, state_.colours.overlaidWindow);
  }
  console.waitForKey();
  console.restoreRectangle(9, 8, saved);
}

// What the user typed stays on the screen, to be saved again with F2.
void RecordSaver::reportBusy() { reportFailure(kBusyText, "The record is kept: press F2 to save it again."); }

SaveOutcome RecordSaver::save(ShownRecord& record, bool asNew) {
  EntryTexts texts(state_);
  const int n = loop_.fieldCount();
  if (asNew) {
    // Number 0 makes the write below append, and the record the values came from now counts as a
    // clash too.
    record = ShownRecord{};
    if (!loop_.deriveAsNew()) return SaveOutcome::Refused;
  }
  loop_.derivation().beginUserAction();
  loop_.derivation().editedField = 0;
  if (!loop_.form().saveTimeFields.empty() && !loop_.derive(loop_.form().saveTimeFields)) return SaveOutcome::Refused;
  // Draws the derived values before the checks, so a refusal is seen beside the values it is
  // about.
  loop_.drawFields();

  int clash = 0;
  // A first look without the write lock, which sends the user back before the mandatory check; the
  // check that decides is repeated under the lock.
  try {
    clash = uniqueClash(record);
  } catch (const FormBusy&) {
    reportBusy();
    return SaveOutcome::Failed;
  } catch (const RunTimeError& e) {
    reportFailure("The record was not saved.", e.what());
    return SaveOutcome::Failed;
  }
  if (clash) {
    loop_.current = clash;
    loop_.direction = -1;
    loop_.showMessage(texts.line(asNew ? 99 : 98), 2000, true);
    return SaveOutcome::Refused;
  }
  if (int missing = missingMandatory()) {
    loop_.current = missing;
    loop_.direction = -1;
    const FieldDescriptor& d = loop_.form().form.fields[missing];
    const std::vector<std::string>& own = loop_.form().form.mandatoryMessages;
    // The form's own message counts from 1; 0 or a position beyond the list gives the standard
    // text.
    std::string text = d.mandatoryMessage > 0 && static_cast<size_t>(d.mandatoryMessage) <= own.size()
                           ? own[static_cast<size_t>(d.mandatoryMessage) - 1]
                           : texts.line(101);
    // The screen position is only valid on the field's own page, so nothing is drawn while another
    // page shows.
    if (d.page == loop_.page)
      state_.console.writeAt(d.screenRow, d.screenColumn, shownText(d, loop_.values.editTexts[at(missing)]),
                             editColours(state_, d.styleColour).field);
    loop_.showMessage(text, 2000, true);
    return SaveOutcome::Refused;
  }

  Record out;
  out.number = record.number;
  // Only the form's own n fields go into the record, not the system entries that follow them.
  out.values.assign(loop_.values.stored.begin(), loop_.values.stored.begin() + n);
  // The lock object is destroyed before a handler below runs, so the form is not held while a box
  // waits for a key.
  try {
    // The check and the write under one lock: another terminal's save of the same value
    // waits until this one is done, and then finds it.
    FormAccess saving(storage_.indexes.formLocks(), loop_.form().form.directory + loop_.form().form.base,
                      FormAccessKind::Write);
    if (int clash = uniqueClash(record)) {
      loop_.current = clash;
      loop_.direction = -1;
      loop_.showMessage(texts.line(asNew ? 99 : 98), 2000, true);
      return SaveOutcome::Refused;
    }
    if (record.number == 0) {
      AppendedRecord appended = records_.appendRecord(out);
      // System entries follow the fields: with 5 fields, CUR_FLD is 6, the sequence 7 and the
      // record number 8.
      loop_.setSystemValue(n + 2, appended.sequence);
      loop_.setSystemValue(n + 3, appended.number);
      // With its number set, the next save rewrites this record instead of appending another.
      record.number = appended.number;
      record.status = kLiveRecord;
      loop_.markSaved();
      loop_.showMessage(texts.line(84) + numberShown(appended.number) + texts.line(85), 300, false);
    } else {
      if (!records_.rewriteRecord(record.number, out)) {
        // The file shrank under the record (another user packed it): it is gone.
        record = ShownRecord{};
        return SaveOutcome::Failed;
      }
      record.status = kLiveRecord;
      loop_.markSaved();
      loop_.showMessage(texts.line(86) + numberShown(record.number) + texts.line(87), 300, false);
    }
  } catch (const FormBusy&) {
    reportBusy();
    return SaveOutcome::Failed;
  } catch (const RunTimeError& e) {
    reportFailure("The record was not saved.", e.what());
    return SaveOutcome::Failed;
  }
  return SaveOutcome::Saved;
}

// Leaves the ShownRecord as it is; after true, the caller has to stop treating it as live.
bool RecordSaver::remove(const ShownRecord& record) {
  try {
    records_.deleteRecord(record.number);
  } catch (const FormBusy&) {
    reportFailure("The record was not deleted.", kBusyText);
    return false;
  } catch (const RunTimeError& e) {
    reportFailure("The record was not deleted.", e.what());
    return false;
  }
  return true;
}

}  // namespace kl
