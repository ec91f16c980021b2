#pragma once
// A form's worth of fields and values for formula tests: fields are added with the
// value a user would type, formulas are translated and evaluated as a form would.
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "main/formula/formula_engine.h"
#include "main/formula/translate.h"
#include "main/storage/field_table.h"
#include "tests/support/headless_system.h"

namespace kl::testing {

class RecordingMessageLine : public MessageLine {
 public:
  void show(const std::vector<TimedMessage>& messages) override {
    for (const TimedMessage& m : messages) shown.push_back(m);
  }
  std::vector<TimedMessage> shown;
};

class FormulaBench {
 public:
  FormulaBench();

  // TEXT of the given length, or a number-class type; value as typed: a date
  // dd/mm/yy, a time hh:mm:ss, a number, or "" for an empty field.
  int addField(const std::string& name, const std::string& type, const std::string& value, int length = 20);
  // Sets the stored value of field f from a typed value again.
  void setValue(int f, const std::string& value);
  void addSystemEntries();

  std::string translate(const std::string& formula, const std::string& prefix = "");
  // Translates and evaluates; field is the formula's own field (0: a code line).
  FormulaResult evaluate(const std::string& formula, int field = 0);
  // The result text alone.
  std::string eval(const std::string& formula, int field = 0) { return evaluate(formula, field).text; }
  // The result text, the beep and the message ("-" when none) of a formula.
  using MessageParts = std::tuple<std::string, bool, std::string>;
  MessageParts messageParts(const std::string& formula, int field = 0);

  FormulaEngine& engine();
  Settings& settings() { return system.state.settings; }

  HeadlessSystem system;
  FieldTable fields;
  std::vector<std::string> values;
  RecordingMessageLine messages;

 private:
  std::string storedValueOf(const FieldDescriptor& field, const std::string& value) const;
  std::unique_ptr<FormulaEngine> engine_;
  std::vector<std::string> functionNames_;
};

}  // namespace kl::testing
