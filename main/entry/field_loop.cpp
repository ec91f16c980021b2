/*
 * Runs the keyboard loop over a form's fields and keeps three parallel sets of values: stored,
 * shown as edit text, and last saved. An edited text is converted to a stored value; if that
 * differs, the derivation recomputes dependent fields, the edit texts are refreshed and the page
 * is redrawn. Movement keys are resolved here and the others go to the host. Formula side effects
 * collect in outcome and are acted on at the start of the next pass. A record is put in place with
 * blankRecord or loadRecord, which also reset what counts as changed.
 */
#include "main/entry/field_loop.h"

#include <algorithm>

#include "main/console/date_line.h"
#include "main/console/system_state.h"
#include "main/entry/entry_texts.h"
#include "main/entry/field_editors.h"
#include "main/entry/field_moves.h"
#include "main/entry/lookups.h"
#include "main/formula/stored_value.h"
#include "main/storage/field_values.h"
#include "main/storage/form_storage.h"
#include "platform/bytes.h"
#include "platform/keys.h"

namespace kl {

namespace {

constexpr int kControlMessageMs = 2000;

// Field numbers start at 1 and vector indexes at 0. Field 0 would wrap to a huge index, so callers
// check the range first.
size_t at(int field) { return static_cast<size_t>(field) - 1; }

}  // namespace

FieldLoop::FieldLoop(SystemState& state, FormStorage& storage, PreparedForm& form)
    : state_(state),
      storage_(storage),
      form_(form),
      messages_(state),
      engine_(state, form.form.fields, values.stored, messages_),
      derivation_(state, engine_, form.derived) {
  const FieldTable& fields = form_.form.fields;
  // The stored values cover the whole table, including the entries after the form's own fields
  // that setSystemValue fills. Edit texts and saved values exist for the form's fields only.
  values.stored.resize(static_cast<size_t>(fields.size()), std::string(kNumberLength, ' '));
  values.editTexts.resize(static_cast<size_t>(fields.fieldCount()));
  values.saved.resize(static_cast<size_t>(fields.fieldCount()));
  derivation_.loadTimeFields = form_.loadTimeFields;
  derivation_.saveTimeFields = form_.saveTimeFields;
  EntryTexts texts(state);
  // Messages 95 to 97 replace the derivation's own texts one by one; an absent message leaves the
  // existing text in place.
  for (int i = 0; i < 3; ++i)
    if (!texts.line(95 + i).empty()) derivation_.unresolvedTexts[static_cast<size_t>(i)] = texts.line(95 + i);
  // The hooks capture this object's address, so the loop must stay where it was constructed while
  // the derivation can call them.
  derivation_.hooks.refreshLookups = [this](const std::vector<int>& changed) {
    refreshLookups(storage_, form_.lookups, values.stored, changed, engine_.lookups);
  };
  derivation_.hooks.fieldsCleared = [this](int) { refreshEditTexts(); };
  derivation_.hooks.redrawPage = [this] {
    refreshEditTexts();
    drawFields();
  };
}

// An edit text is rebuilt when it is empty, does not convert, or converts to something other than
// the stored value.
void FieldLoop::refreshEditTexts() {
  const FieldTable& fields = form_.form.fields;
  for (int f = 1; f <= fields.fieldCount(); ++f) {
    // The text typed into a text field stays as typed while it stands for the same value.
    const std::string& stored = values.stored[at(f)];
    std::optional<std::string> fromText = storedValueFromText(fields[f], values.editTexts[at(f)], state_.settings);
    if (fromText && *fromText == stored && !values.editTexts[at(f)].empty()) continue;
    values.editTexts[at(f)] = editTextOf(fields[f], stored, state_.settings);
  }
}

// No value stores blanks of the number length. An entry outside the table is ignored.
void FieldLoop::setSystemValue(int entry, std::optional<double> value) {
  if (entry < 1 || entry > static_cast<int>(values.stored.size())) return;
  values.stored[at(entry)] = value ? numberValue(*value) : std::string(kNumberLength, ' ');
}

// Returns false only when the derivation ends unresolved, which also closes the loop. After a
// field error the result is still true and the cursor goes back to the edited field; with
// editedField 0, as in whole-record derivations, it stays put. Callers here run beginUserAction
// and set editedField beforehand.
bool FieldLoop::derive(std::vector<int> changed) {
  DerivationResult result = derivation_.deriveFields(std::move(changed));
  outcome.takeOver(result.control);
  refreshEditTexts();
  if (result.end == DerivationEnd::Unresolved) {
    closed = true;
    return false;
  }
  if (result.end == DerivationEnd::FieldError && derivation_.editedField > 0) current = derivation_.editedField;
  return true;
}

void FieldLoop::blankRecord() {
  const FieldTable& fields = form_.form.fields;
  for (int f = 1; f <= fields.fieldCount(); ++f) {
    values.stored[at(f)] = blankValue(fields[f]);
    values.editTexts[at(f)] = emptyEditText(fields[f]);
  }
  engine_.lookups.clear();
  // Set aside before the derivation, which may ask for another field. If 4 was left from earlier
  // and a formula now asks for 7, the record starts at 7; without either, the form's start field
  // is used, then field 1.
  int cursorField = outcome.cursorField.value_or(0);
  derivation_.beginUserAction();
  derivation_.editedField = 0;
  derivation_.deriveAll = true;
  derive({});
  // What the formulas put into a new record is no change of the user's.
  markSaved();
  if (outcome.cursorField) cursorField = *outcome.cursorField;
  current = cursorField >= 1 && cursorField <= fields.fieldCount() ? cursorField
            : form_.startField                                     ? form_.startField
                                                                   : 1;
  direction = 1;
}

void FieldLoop::loadRecord(const std::vector<std::string>& record) {
  const FieldTable& fields = form_.form.fields;
  for (int f = 1; f <= fields.fieldCount(); ++f) {
    // A record with fewer values than the form has fields gets blanks for the rest.
    values.stored[at(f)] = at(f) < record.size() ? record[at(f)] : blankValue(fields[f]);
    values.editTexts[at(f)] = editTextOf(fields[f], values.stored[at(f)], state_.settings);
  }
  // Taken before the load-time formulas run, unlike in blankRecord, so whatever they alter counts
  // as a change to the record.
  markSaved();
  engine_.lookups.clear();
  derivation_.beginUserAction();
  derivation_.editedField = 0;
  if (!form_.loadTimeFields.empty()) derive(form_.loadTimeFields);
}

// Compares values, so a field typed over and then restored to its saved content is not a change.
bool FieldLoop::changed(bool exceptCurrent) const {
  for (int f = 1; f <= fieldCount(); ++f) {
    if (exceptCurrent && f == current) continue;
    if (values.stored[at(f)] != values.saved[at(f)]) return true;
  }
  return false;
}

// Narrower than changed(): a field altered only by a formula or by clearField is not in typedInto_
// and does not count.
bool FieldLoop::typedIntoOtherFields() const {
  for (int f : typedInto_) {
    if (f != current && values.stored[at(f)] != values.saved[at(f)]) return true;
  }
  return false;
}

void FieldLoop::markSaved() {
  for (int f = 1; f <= fieldCount(); ++f) values.saved[at(f)] = values.stored[at(f)];
  typedInto_.clear();
}

void FieldLoop::clearField(int field) {
  if (field < 1 || field > fieldCount()) return;
  const FieldDescriptor& d = form_.form.fields[field];
  values.stored[at(field)] = blankValue(d);
  values.editTexts[at(field)] = emptyEditText(d);
  derivation_.beginUserAction();
  derivation_.editedField = field;
  derive({field});
  drawFields();
}

// Passes the key fields of all lookups as changed and derives everything, as for a new record, but
// keeps the present values. False means the loop was closed.
bool FieldLoop::deriveAsNew() {
  std::vector<int> keys;
  for (const LookupRelationship& row : form_.lookups)
    if (row.keyField) keys.push_back(row.keyField);
  derivation_.beginUserAction();
  derivation_.editedField = 0;
  derivation_.deriveAll = true;
  return derive(keys);
}

void FieldLoop::drawScreen() {
  Console& console = state_.console;
  // Row 1 is blanked first; the title and the date and time must follow or they would be wiped.
  console.writeAt(1, 1, std::string(80, ' '), state_.colours.defaultText);
  console.writeAt(1, 1, trimRight(form_.form.title), state_.colours.defaultText);
  paintDateAndTime(state_);
  drawPage();
  showStatus();
}

void FieldLoop::drawPage() {
  Console& console = state_.console;
  // The page text is 22 rows of 80 characters without separators, shown on screen rows 3 to 24. A
  // row appears only if the text covers it fully: 200 characters fill two rows and leave the third
  // blank.
  const std::string& text = form_.form.pages[static_cast<size_t>(std::clamp(page, 1, 4) - 1)];
  for (int r = 0; r < 22; ++r)
    console.writeAt(r + 3, 1, padText(text.size() >= size_t(r + 1) * 80 ? text.substr(size_t(r) * 80, 80) : "", 80),
                    state_.colours.defaultText);
  for (const ColourMark& mark : form_.form.colourMarks) {
    if (mark.page != page || mark.row < 3 || mark.row > 24 || mark.column < 1 || mark.column > 80) continue;
    // Rewrites the character already on the screen in the mark's colour, so the page text must be
    // drawn before this and the fields after it.
    console.writeAt(mark.row, mark.column, std::string(1, static_cast<char>(console.readCharAt(mark.row, mark.column))),
                    mark.attribute);
  }
  drawFields();
}

void FieldLoop::drawFields() {
  Console& console = state_.console;
  const FieldTable& fields = form_.form.fields;
  for (int f = 1; f <= fields.fieldCount(); ++f) {
    const FieldDescriptor& d = fields[f];
    if (d.page != page || d.displayWidth <= 0) continue;
    std::string shown = shownText(d, values.editTexts[at(f)]);
    int width = d.displayWidth;
    for (int line = 0; line < fieldHeight(d); ++line) {
      int row = d.screenRow + line;
      // Keeps tall fields off the title and status rows above and the help line below.
      if (row < 3 || row > 24) continue;
      console.writeAt(row, d.screenColumn, shown.substr(size_t(line) * size_t(width), size_t(width)), d.styleColour);
    }
  }
}

void FieldLoop::showStatus() {
  // There is no host until run has been called, so drawing before that skips the status line.
  if (!host_) return;
  state_.console.writeAt(2, 1, padText(host_->statusLine(), 80), state_.colours.statusLine);
}

void FieldLoop::showMessage(const std::string& text, int milliseconds, bool beep) {
  messages_.show({{beep, text, milliseconds}});
}

std::string FieldLoop::helpFor(FieldLoopHost& host) const {
  const std::string& help = form_.helpText(current);
  return help.empty() ? host.helpLine() : help;
}

void FieldLoop::actOnOutcome() {
  if (outcome.beep) state_.console.beep();
  if (outcome.cursorField && *outcome.cursorField >= 1 && *outcome.cursorField <= fieldCount())
    current = *outcome.cursorField;
  if (outcome.message && !outcome.message->empty()) {
    std::string text = *outcome.message;
    // Long messages keep their end: of 70 characters the first 6 are dropped.
    if (text.size() > 64) text = text.substr(text.size() - 64);
    showStatus();
    showMessage(text, kControlMessageMs, false);
  }
  std::optional<int> cursor = outcome.cursorField;
  outcome = ControlOutcome{};
  outcome.cursorField = cursor;  // a new record starts there
}

void FieldLoop::run(FieldLoopHost& host) {
  host_ = &host;
  const FieldTable& fields = form_.form.fields;
  page = fields[std::clamp(current, 1, fields.fieldCount())].page;
  drawScreen();
  while (!closed) {
    // Zero means no field can be entered, and the loop ends without setting closed.
    int f = enterableField(fields, current, direction);
    if (!f) return;
    current = f;
    actOnOutcome();
    // Looked up again because the outcome may have moved the cursor to a field that cannot be
    // entered.
    current = enterableField(fields, current, direction);
    // The entry just after the last field holds the current field number: entry 11 on a form of 10
    // fields.
    setSystemValue(fields.fieldCount() + 1, current);
    if (fields[current].page != page) {
      page = fields[current].page;
      drawPage();
    }
    showStatus();
    state_.console.writeAt(25, 1, padText(helpFor(host), 80), state_.colours.statusLine);
    editCurrentField(host);
    host.afterKey();
  }
}

void FieldLoop::editCurrentField(FieldLoopHost& host) {
  const FieldDescriptor& field = form_.form.fields[current];
  state_.entry.fieldChanged = false;
  EditResult result = editField(state_, field, values.editTexts[at(current)], clearOnFirstKey);
  std::string key = result.lastKey == "ALT" ? key::F1 : result.lastKey;
  std::optional<std::string> stored = storedValueFromText(field, result.text, state_.settings);
  // Text that does not convert remains in the field for correction. The stored value is untouched
  // and the key that ended the edit is dropped, so it neither moves the cursor nor reaches the
  // host.
  if (!stored) {
    values.editTexts[at(current)] = result.text;
    EntryTexts texts(state_);
    showMessage(texts.line(field.typeName == "TIME" ? 105 : 104), 800, true);
    return;
  }
  // Numbers are reformatted from the value just stored; other text stays exactly as typed.
  values.editTexts[at(current)] = field.isNumber() ? editTextOf(field, *stored, state_.settings) : result.text;
  // Formulas run only on a real change, so passing through a field triggers none.
  if (*stored != values.stored[at(current)]) {
    values.stored[at(current)] = *stored;
    typedInto_.insert(current);
    derivation_.beginUserAction();
    derivation_.editedField = current;
    if (!derive({current})) return;
  }
  drawFields();
  FieldMove move;
  if (fieldMoveOf(key, move)) {
    MoveResult to = moveField(form_.form.fields, current, move, form_.gotoTarget(current));
    current = to.field;
    direction = to.direction;
    return;
  }
  // The host sees only keys that are not field moves, after the value is stored and derived; its
  // false ends the loop.
  if (!host.handleKey(key)) closed = true;
}

}  // namespace kl
