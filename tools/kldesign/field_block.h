#pragma once
// The attribute lines of one field block of a form source, and how they become the
// field's 106-byte record and its four lines (control line, user-entry formula,
// mandatory formula, mandatory message).
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "tools/kldesign/definition_writer.h"
#include "tools/kldesign/drawing.h"
#include "tools/kldesign/field_types.h"
#include "tools/kldesign/source_file.h"

namespace kl::design {

struct FieldPlace {
  int page = 1;
  int line = 1;  // 1..22 within the page
  int column = 1;
  int width = 1;
  int lines = 1;  // rows the field covers on screen (a TEXT BLOCK's lines)
};

struct FieldBlock {
  int line = 0;  // the "field NAME" line
  std::string name;
  FieldType type = FieldType::Text;
  std::string label;  // the placeholder text; the name when not given
  std::optional<FieldPlace> at;
  int atLine = 0;
  std::optional<int> length, lines, decimals;
  bool indexed = false, unique = false, mandatory = false, noEntry = false;
  std::optional<std::string> mandatoryWhen;
  std::string message, style = "Normal", choices, formula, entryFormula;
  std::optional<std::string> mask, derive;
  std::vector<std::string> controls;  // control words of the control line, in source order
  std::string gotoTarget;
  int gotoLine = 0;
  bool startHere = false, autodial = false;
  std::vector<std::pair<std::string, std::string>> raws;  // raw attribute name, value text
  int rawLine = 0;

  const std::string& placeholderLabel() const { return label.empty() ? name : label; }
};

// Parses one attribute line into the spec; false when the line is no field attribute.
bool parseFieldAttribute(const SourceFile& file, const SourceLine& line, FieldBlock& spec);

// The field's record and lines, for its place; number = field number (1-based).
struct ComposedField {
  FieldDefRecord record;
  std::string derivation, userEntry, mandatoryFormula, mandatoryMessage;
};
ComposedField composeField(const SourceFile& file, const FieldBlock& spec, const FieldPlace& place, int number);

// Control words as the entry screen reads them from the start of a control line.
struct ControlParts {
  std::vector<std::pair<std::string, std::string>> words;  // (keyword, operand) as source attributes
  std::string formula;
};
// Nothing when the words cannot be read back (an operand without its end).
std::optional<ControlParts> splitControlLine(std::string_view line);
std::string joinControlLine(const std::vector<std::string>& controls, std::string_view formula);

// The raw attributes: the bytes of a field record named directly, for what the words of
// a source cannot say. Texts are written in double quotes, INTEGERs as numbers.
const std::vector<std::string>& rawAttributeNames();
// The value of a raw attribute of a record as a source writes it.
std::string rawValueOf(const FieldDefRecord& record, const std::string& name);

}  // namespace kl::design
