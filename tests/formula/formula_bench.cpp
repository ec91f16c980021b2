/*
 * Turns typed field values and formula text into results by way of a real formula engine. addField
 * appends to the field table and to values together, so field f has its value at index f - 1.
 * evaluate first translates the formula against the current field names and then hands it to the
 * one engine that all calls on the bench share.
 */
#include "tests/formula/formula_bench.h"

#include "main/formula/function_names.h"
#include "main/formula/stored_value.h"
#include "platform/bytes.h"

namespace kl::testing {

FormulaBench::FormulaBench() : functionNames_(builtInFunctionNames()) {
  // Lines 3 to 5 of the start-up texts: quote characters, operators, word delimiters.
  system.state.startupTexts = {":", "KL.MSG", "", "+-*/^=<>", " +-*/^=<>(),\"[]%"};
  LocalDateTime t;
  t.date = {1996, 3, 5};
  t.hour = 15;
  t.minute = 45;
  t.second = 30;
  system.terminal.setTime(t);
}

std::string FormulaBench::storedValueOf(const FieldDescriptor& field, const std::string& value) const {
  return storedValueFromText(field, value, system.state.settings).value();
}

int FormulaBench::addField(const std::string& name, const std::string& type, const std::string& value, int length) {
  FieldDescriptor field;
  field.name = upperCase(name);
  field.typeName = type;
  field.keyClass = keyClassOf(type);
  // A field of key class N is 8 long whatever length the caller passes; the length argument counts
  // only for the other classes.
  field.length = static_cast<int16_t>(field.keyClass == 'N' ? 8 : length);
  fields.addField(field);
  values.push_back(storedValueOf(field, value));
  return fields.fieldCount();
}

// f counts from 1, as addField returns it, so 0, the number for a code line, has no value to set.
void FormulaBench::setValue(int f, const std::string& value) { values[f - 1] = storedValueOf(fields[f], value); }

void FormulaBench::addSystemEntries() {
  fields.addRecordSystemEntries();
  // Values already present stay as they are; only the entries just added get eight blanks.
  values.resize(static_cast<size_t>(fields.size()), std::string(8, ' '));
}

std::string FormulaBench::translate(const std::string& formula, const std::string& prefix) {
  OrderedFieldNames names = orderFieldNames(fields);
  std::string text = formula;
  translateFormula(text, {names, functionNames_, engine().characters(), prefix});
  return text;
}

FormulaResult FormulaBench::evaluate(const std::string& formula, int field) {
  return engine().evaluateFormula(translate(formula), field);
}

FormulaBench::MessageParts FormulaBench::messageParts(const std::string& formula, int field) {
  FormulaResult r = evaluate(formula, field);
  return {r.text, r.control.beep, r.control.message.value_or("-")};
}

FormulaEngine& FormulaBench::engine() {
  // Created on the first call and then kept, so lookups or a random seed set through engine()
  // still hold for later formulas.
  if (!engine_) engine_ = std::make_unique<FormulaEngine>(system.state, fields, values, messages);
  return *engine_;
}

}  // namespace kl::testing
