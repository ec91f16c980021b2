/*
 * Runs a procedure's input form through the entry screen's field loop, with no record behind it,
 * and leaves the answers in the ProcedureInput. openInputScreen swaps the message texts and calls
 * openInputForm, which prepares the form and gives the loop a host object; the loop calls back
 * into the host for its lines and keys. The host ends the loop by returning false from handleKey
 * or by closing it in afterKey, and keeps the outcome in end_. blankInput builds the same list of
 * values without a screen: the fields in order, then CUR_FLD and FUN_KEY.
 */
#include "main/procedures/input_screen.h"

#include <optional>

#include "main/console/system_state.h"
#include "main/entry/auto_dial.h"
#include "main/entry/entry_texts.h"
#include "main/entry/field_loop.h"
#include "main/entry/form_options_screen.h"
#include "main/entry/function_menu.h"
#include "main/entry/question_box.h"
#include "main/shell/subsystem_actions.h"
#include "main/storage/field_values.h"
#include "main/storage/form_options.h"
#include "platform/bytes.h"
#include "platform/keys.h"
#include "platform/terminal.h"

namespace kl {

namespace {

constexpr char kCtrlD = 4, kCtrlP = 16;
// Row 25 for a form without a help line of its own.
constexpr std::string_view kInputHelpLine = "F1=Menu  F2=Run  F6=Clear  Esc=Cancel";

// The keys that end the screen and run the procedure, with the number FUN_KEY gets.
std::optional<int> endingKeyNumber(const std::string& key) {
  // F1, F6 and F12 are left out because handleKey gives them work inside the screen.
  static const std::pair<std::string_view, int> keys[] = {{key::F2, 2}, {key::F4, 4}, {key::F5, 5},  {key::F7, 7},
                                                          {key::F8, 8}, {key::F9, 9}, {key::F10, 10}};
  for (const auto& [text, number] : keys)
    if (key == text) return number;
  return std::nullopt;
}

class InputScreenHost : public FieldLoopHost {
 public:
  // form_ and title_ are references, so both must outlive the host; openInputForm passes members
  // of its ProcedureInput.
  InputScreenHost(SystemState& state, FormStorage& storage, PreparedForm& form, const std::string& title)
      : state_(state), form_(form), title_(title), loop_(state, storage, form), texts_(state) {}

  InputScreenEnd run(const std::vector<std::string>* previous) {
    state_.editor.request.clear();
    state_.entry = EntryMarks{};
    startValues();
    if (previous) {
      loop_.values.stored = *previous;
      // The list may come from a form with another number of fields: it is cut or filled with
      // blanks to this form's size. The start values are then set again, because the list brought
      // the last run's FUN_KEY with it, say 2 after F2.
      loop_.values.stored.resize(static_cast<size_t>(form_.form.fields.size()), std::string(kNumberLength, ' '));
      startValues();
      loop_.refreshEditTexts();
      loop_.markSaved();
      loop_.current = form_.startField ? form_.startField : 1;
    } else {
      loop_.blankRecord();
    }
    unsaved_.emplace(state_.console.terminal());
    loop_.run(*this);
    return end_;
  }

  const std::vector<std::string>& values() const { return loop_.values.stored; }

  std::string statusLine() override {
    std::string line = padText(trimRight(title_), 80);
    // Offsets 64 to 79 are columns 65 to 80. The text is padded and cut to exactly 16 characters,
    // so the line keeps its length.
    if (state_.editor.request == "SPELL") line.replace(64, 16, padText(texts_.line(60), 16).substr(0, 16));
    return line;
  }

  std::string helpLine() override {
    if (form_.form.hasStatusLine && !trim(form_.form.statusLine).empty()) return form_.form.statusLine;
    return std::string(kInputHelpLine);
  }

  bool handleKey(const std::string& key) override {
    // The first F6 clears the field and a second one straight after it clears the form. F1 counts
    // as another key, so an F6 picked from the function menu is a first one again.
    bool secondF6 = key == key::F6 && state_.entry.firstF6;
    if (key != key::F6) state_.entry.firstF6 = false;
    if (std::optional<int> number = endingKeyNumber(key)) return endWith(*number);
    if (key == key::F1) return functionMenu();
    if (key == key::F6) return secondF6 ? clearAll() : clearField();
    if (key == key::F12) {
      editFormOptions(state_, form_.form);
      return true;
    }
    if (key.size() == 1 && (key[0] == kCtrlD || key[0] == kCtrlP)) {
      if (form_.autoDialField > 0) dialField(state_, loop_, key[0] == kCtrlP);
      return true;
    }
    if (key == key::Esc) {
      end_ = InputScreenEnd::Cancelled;
      return false;
    }
    return true;  // F3, F11 and the record keys have nothing to work on here
  }

  void afterKey() override {
    // Read again after a key because F12 opens the form's options.
    loop_.clearOnFirstKey = formOption(form_.form, FormOption::ClearOnFirstKey);
    // A formula's [RUN] ends the screen as an ending key would, FUN_KEY left as it stands.
    if (loop_.outcome.run && !loop_.closed) {
      end_ = InputScreenEnd::Run;
      loop_.closed = true;
    }
  }

 private:
  int n() const { return form_.form.fields.fieldCount(); }

  // The two system values stand right after the fields: with 5 fields they are entries 6 and 7.
  void startValues() {
    loop_.setSystemValue(n() + 1, kCurrentFieldStart);
    loop_.setSystemValue(n() + 2, kFunctionKeyStart);
  }

  // Fields derived from FUN_KEY are worked out before the run starts. With 5 fields, F2 puts 2 in
  // entry 7 and derives from {7}. Both returns close the screen; what differs is end_, which is
  // still Cancelled when the derivation does not settle.
  bool endWith(int number) {
    loop_.setSystemValue(n() + 2, number);
    loop_.derivation().beginUserAction();
    loop_.derivation().editedField = 0;
    if (!loop_.derive({n() + 2})) return false;  // unsettled: the run does not start
    end_ = InputScreenEnd::Run;
    return false;
  }

  bool functionMenu() {
    std::optional<std::string> key = functionMenuKey(state_);
    if (key) return handleKey(*key);
    loop_.showStatus();
    return true;
  }

  bool clearField() {
    state_.entry.firstF6 = true;
    loop_.clearField(loop_.current);
    return true;
  }

  bool clearAll() {
    // Reset before the question, so that after a "no" the next F6 clears one field and does not
    // ask again.
    state_.entry.firstF6 = false;
    if (loop_.changed(true) && formOption(form_.form, FormOption::AskAbandon) && !askYesNo(state_, texts_.line(75)))
      return true;
    loop_.blankRecord();
    loop_.drawFields();
    loop_.showStatus();
    return true;
  }

  SystemState& state_;
  PreparedForm& form_;
  const std::string& title_;
  FieldLoop loop_;
  EntryTexts texts_;
  InputScreenEnd end_ = InputScreenEnd::Cancelled;
  std::optional<UnsavedWork> unsaved_;
};

// Opened afresh every time, as the entry screen opens its form: the image makes it cheap.
InputScreenEnd openInputForm(SystemState& state, FormStorage& storage, ProcedureInput& input, bool recalled) {
  std::optional<PreparedForm> form = prepareForm(state, storage, input.base, ImagePurpose::InputScreen);
  if (!form) return InputScreenEnd::Cancelled;
  // Must be asked before input.form is replaced below, since it tests for the form of an earlier
  // run. With none, a recalled screen starts blank.
  bool keep = recalled && input.form && !input.values.empty();
  input.form = std::move(form);
  InputScreenHost host(state, storage, *input.form, input.title);
  InputScreenEnd end = host.run(keep ? &input.values : nullptr);
  input.fields = input.form->form.fields;
  // Done after Esc as well, so a later recalled screen begins with what was typed here.
  input.values = host.values();
  return end;
}

}  // namespace

InputScreenEnd openInputScreen(SystemState& state, FormStorage& storage, ProcedureInput& input, bool recalled) {
  if (!input.hasForm) {
    inputWithoutForm(input);
    return InputScreenEnd::Run;
  }
  // The screen speaks with the entry screen's texts; the run goes on with its own.
  std::vector<std::string> runTexts = state.messages;
  // Comes after the run's texts are saved and before the host, with its EntryTexts, is built.
  loadMessageBlock(state, kEntryScreenBlock);
  InputScreenEnd end = openInputForm(state, storage, input, recalled);
  state.messages = std::move(runTexts);
  return end;
}

bool blankInput(SystemState& state, FormStorage& storage, ProcedureInput& input) {
  if (!input.hasForm) {
    inputWithoutForm(input);
    return true;
  }
  std::optional<PreparedForm> form = prepareForm(state, storage, input.base, ImagePurpose::InputScreen);
  if (!form) return false;
  input.form = std::move(form);
  const FieldTable& fields = input.form->form.fields;
  input.fields = fields;
  input.values.clear();
  // The order matters, as the run pairs values with fields by position: 3 fields give 5 values,
  // the last two being CUR_FLD and FUN_KEY.
  for (int f = 1; f <= fields.fieldCount(); ++f) input.values.push_back(blankValue(fields[f]));
  input.values.push_back(numberValue(kCurrentFieldStart));
  input.values.push_back(numberValue(kFunctionKeyStart));
  return true;
}

InputScreen standardInputScreen(FormStorage& storage) {
  // The returned function holds a reference to the storage, which must outlive it.
  return [&storage](SystemState& state, ProcedureInput& input, bool recalled) {
    if (openInputScreen(state, storage, input, recalled) == InputScreenEnd::Cancelled) state.errorFlag = ErrorFlag::Set;
  };
}

}  // namespace kl
