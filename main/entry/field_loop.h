#pragma once
// The field loop of the form screens: the current field edited with its type's editor,
// the edit text turned into the stored value, derivation after every change, the control
// outcome of the formulas acted on, and the moves between fields. What the screen does
// with the keys that are no move (saving, records, leaving) belongs to its host: the data
// entry screen keeps records, the procedure input screen has none.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "main/entry/prepared_form.h"
#include "main/formula/derivation.h"
#include "main/formula/formula_engine.h"
#include "main/formula/message_line.h"

namespace kl {

struct FormStorage;
struct SystemState;

// The record in memory.
struct RecordValues {
  std::vector<std::string> stored;     // every entry of the field table, system entries too
  std::vector<std::string> editTexts;  // fields 1..n
  std::vector<std::string> saved;      // fields 1..n as last read or written
};

class FieldLoopHost {
 public:
  virtual ~FieldLoopHost() = default;
  // Row 2 while no message is shown (80 columns).
  virtual std::string statusLine() = 0;
  // Row 25 for a field without a help text of its own.
  virtual std::string helpLine() = 0;
  // An exit key that is no move between fields; false closes the screen.
  virtual bool handleKey(const std::string& key) = 0;
  // After every key the loop handled: the host keeps its marks (unsaved work) up to date.
  virtual void afterKey() {}
};

class FieldLoop {
 public:
  FieldLoop(SystemState& state, FormStorage& storage, PreparedForm& form);
  FieldLoop(const FieldLoop&) = delete;
  FieldLoop& operator=(const FieldLoop&) = delete;

  // Until the host closes the screen or the formulas do not settle.
  void run(FieldLoopHost& host);

  // The record: every value blank, the look-ups emptied, every derived field recomputed;
  // the cursor goes to the field of the last CURSOR command, the start field or field 1.
  void blankRecord();
  // Values read from the file (fields 1..n); the load-time fields are recomputed.
  void loadRecord(const std::vector<std::string>& values);
  // Every field's edit text from its stored value.
  void refreshEditTexts();
  bool changed(bool exceptCurrent = false) const;
  // Whether a field other than the current one holds what the user typed and has not
  // saved; the fields derived from them do not count.
  bool typedIntoOtherFields() const;
  void markSaved();
  // Clears one field (the look-up rows keyed by it too) and derives again.
  void clearField(int field);
  // Derives from the changed fields; false when the formulas did not settle.
  bool derive(std::vector<int> changed);
  // A copy of the record as new: look-ups refreshed and every derived field recomputed.
  bool deriveAsNew();

  void drawScreen();  // rows 1, 2, the page and row 25
  void drawPage();
  void drawFields();
  void showStatus();
  void showMessage(const std::string& text, int milliseconds, bool beep);
  void setSystemValue(int entry, std::optional<double> value);

  int fieldCount() const { return form_.form.fields.fieldCount(); }
  PreparedForm& form() { return form_; }
  FormulaEngine& engine() { return engine_; }
  Derivation& derivation() { return derivation_; }

  RecordValues values;
  int current = 1;
  int page = 1;
  int direction = 1;
  bool clearOnFirstKey = false;
  ControlOutcome outcome{};  // of the last derivation, acted on before the next field
  bool closed = false;       // the formulas did not settle

 private:
  void editCurrentField(FieldLoopHost& host);
  void actOnOutcome();
  std::string helpFor(FieldLoopHost& host) const;

  SystemState& state_;
  FormStorage& storage_;
  PreparedForm& form_;
  ScreenMessageLine messages_;
  FormulaEngine engine_;
  Derivation derivation_;
  FieldLoopHost* host_ = nullptr;
  std::set<int> typedInto_;  // fields the user changed since the record was loaded or saved
};

}  // namespace kl
