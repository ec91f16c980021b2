// Arbitrary formula texts: translation and evaluation never crash or read out of
// bounds, whatever the bytes, and untranslated bytes evaluate safely too.
#include <cstdint>
#include <string>
#include <vector>

#include "main/console/system_state.h"
#include "main/formula/formula_engine.h"
#include "main/formula/function_names.h"
#include "main/formula/translate.h"
#include "main/storage/field_table.h"
#include "platform/bytes.h"
#include "platform/headless_terminal.h"
#include "tests/fuzz/fuzz_files.h"

namespace {

// Drops the messages that evaluation shows, so faulty formulas run on without output.
class SilentLine : public kl::MessageLine {
 public:
  void show(const std::vector<kl::TimedMessage>&) override {}
};

// Members are built in the order declared, so the terminal must stay above the state, and state,
// fields, values and line above the engine that is given them.
struct Form {
  Form() : state(terminal, kl::fuzz::scratchFiles()), engine(state, fields, values, line) {
    kl::loadFunctionNames(state);
    const char* names[] = {"PRICE", "NAME", "UNIT PRICE"};
    const char* types[] = {"FIXED POINT", "TEXT", "INTEGER"};
    for (int i = 0; i < 3; ++i) {
      kl::FieldDescriptor f;
      f.name = names[i];
      f.typeName = types[i];
      f.keyClass = kl::keyClassOf(types[i]);
      f.length = f.keyClass == 'N' ? 8 : 10;
      fields.addField(f);
    }
    fields.addRecordSystemEntries();
    // Three field values come first, then one for each system entry, in table order. The text is
    // padded to its length of 10 and holds a quote; the integer is blank.
    values = {kl::doubleBytes(12.5), "a\"b       ",      std::string(8, ' '),
              kl::doubleBytes(1),    kl::doubleBytes(2), kl::doubleBytes(3)};
    engine.lookups = {{"x", ""}};
    // The names are ordered only once the table is complete, or later entries would be missing
    // from the search.
    ordered = kl::orderFieldNames(fields);
  }
  kl::HeadlessTerminal terminal;
  kl::SystemState state;
  kl::FieldTable fields;
  std::vector<std::string> values;
  SilentLine line;
  kl::FormulaEngine engine;
  kl::OrderedFieldNames ordered;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built once and shared by all runs, which saves the setup for each input.
  static Form form;
  std::string text(reinterpret_cast<const char*>(data), size);
  // Translation changes its argument in place, so a copy keeps the raw bytes for the last
  // evaluation.
  std::string internal = text;
  kl::translateFormula(internal, {form.ordered, form.state.functionNames, form.engine.characters()});
  for (int field = 0; field <= 3; ++field) form.engine.evaluateFormula(internal, field);
  form.engine.evaluateFormula(text, 1);
  return 0;
}
