#pragma once
// The commonest formula of a record loop, "total + field": plain arithmetic (+ - * /) on
// number fields and unsigned number literals. It is read once, and evaluated on the
// values themselves, giving exactly the text the text engine gives; whatever the fast
// way cannot show to be the same (a blank field, a number the engine would cut) is left
// to the text engine.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "main/formula/character_sets.h"

namespace kl {

class FieldTable;

class PlainArithmetic {
 public:
  // The formula read, or nothing when it is anything but plain arithmetic.
  static std::optional<PlainArithmetic> of(std::string_view internalForm, const FormulaCharacterSets& characters);

  // The result text, or nothing when the text engine must evaluate the formula. Raises
  // ArithmeticFailure as the text engine does.
  std::optional<std::string> evaluate(const FieldTable& fields, const std::vector<std::string>& storedValues) const;

 private:
  struct Term {
    int field = 0;     // a field number, or 0 for the literal
    double value = 0;  // the literal
  };
  std::vector<Term> terms_;
  std::vector<char> operators_;  // operators_[k] stands between terms k and k + 1
};

}  // namespace kl
