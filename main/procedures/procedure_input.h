#pragma once
// The input form of a procedure (the definition with the procedure's base name) and the
// values given to it before a run: the form's fields followed by CUR_FLD and FUN_KEY. A
// procedure without an input form has only these two. The run takes every entry but the
// last two as INPUT.name.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "main/entry/prepared_form.h"
#include "main/storage/field_table.h"

namespace kl {

struct SystemState;

struct ProcedureInput {
  std::string base;                  // the procedure's base name
  std::string title;                 // the procedure's title, shown on row 2
  bool hasForm = false;              // <base>.DEF exists
  std::optional<PreparedForm> form;  // prepared by the first screen, with CUR_FLD and FUN_KEY
  FieldTable fields;                 // n fields, CUR_FLD, FUN_KEY
  std::vector<std::string> values;
};

// Fills the input before a run, with the contract of ProcedureSession::inputScreen: it may
// leave the pending action at CallAgain to be called again, and sets the error flag when
// the user leaves it without a run. recalled keeps the values of the last run.
using InputScreen = std::function<void(SystemState& state, ProcedureInput& input, bool recalled)>;

constexpr int kCurrentFieldStart = 0;
constexpr int kFunctionKeyStart = -1;

// The input of a procedure without an input form: CUR_FLD 0 and FUN_KEY -1.
void inputWithoutForm(ProcedureInput& input);

}  // namespace kl
