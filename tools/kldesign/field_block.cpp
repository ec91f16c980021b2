/*
 * Collects the attribute lines of a field block into a FieldBlock and later turns that block into
 * the field's record and its four lines. parseFieldAttribute runs once per line and checks each
 * value alone; composeField runs after the field has its place, because length and mask depend on
 * the width and line count. Raw attributes are applied last, over everything composed before them.
 * For the way back, splitControlLine takes a control line apart and rawValueOf writes a record's
 * bytes as source text. Both directions share the table of control words and the table of raw
 * attributes.
 */
#include "tools/kldesign/field_block.h"

#include "platform/bytes.h"
#include "platform/code_page.h"
#include "tools/kldesign/form_source.h"
#include "tools/kldesign/record_cells.h"

namespace kl::design {

namespace {

// Matched as prefixes of upper-case text. The blank after HELP and DISABLE is part of the match,
// so a formula starting with HELPER is not taken for a control word, while one starting with
// CURRENTLY is.
constexpr const char* kControlWords[] = {"GOTO", "START HERE", "AUTODIAL", "HELP ", "DISABLE ", "CURRENT", "RETEST"};

// Both texts fill three characters, the width the raw table gives these settings.
const char* kYes = "Yes";
const char* kNo = "No ";
// The second mandatory setting: mandatory while the field's mandatory formula holds.
const char* kMandatoryIf = "If ";

// splitControlLine ends an operand at the next double quote, so a quote inside the text would cut
// it short. The limit counts the text without its surrounding quotes.
std::string quotedOperand(const SourceFile& file, int line, const std::string& text, const char* what, size_t max) {
  if (text.find('"') != std::string::npos) file.fail(line, std::string("a ") + what + " cannot hold a double quote");
  if (text.size() > max) {
    file.fail(line, std::string("a ") + what + " holds at most " + std::to_string(max) + " characters");
  }
  return "\"" + text + "\"";
}

int numberAfter(const SourceFile& file, const SourceLine& line, std::string_view keyword, int low, int high) {
  return parseWholeNumber(file, line.number, afterKeyword(line.text, keyword), keyword, low, high);
}

// Leaves lines at 1; a lines attribute is applied later in parseFormSource. Each number is checked
// only by itself: "1 5 70 20" passes here, and parseFormSource refuses it because column 70 plus
// 20 characters ends at column 89.
FieldPlace parseAt(const SourceFile& file, int line, const std::string& value) {
  std::vector<std::string> parts = splitWords(value);
  if (parts.size() != 4) file.fail(line, "at needs four numbers: PAGE LINE COLUMN WIDTH");
  FieldPlace p;
  p.page = parseWholeNumber(file, line, parts[0], "the page", 1, kPages);
  p.line = parseWholeNumber(file, line, parts[1], "the line", 1, kPageRows);
  p.column = parseWholeNumber(file, line, parts[2], "the column", 1, kPageColumns);
  p.width = parseWholeNumber(file, line, parts[3], "the width", 1, kPageColumns);
  return p;
}

// Pairs a keyword with the member it sets, so one loop handles all the plain yes/no attributes.
struct Flag {
  const char* keyword;
  bool FieldBlock::*member;
};

}  // namespace

namespace {

// A raw attribute: a text of a fixed width, or an INTEGER (width 0).
struct RawAttribute {
  const char* name;
  int width;
  // Both directions use text, for INTEGER attributes as well: their numbers pass through as
  // decimal digits.
  std::string (*get)(const FieldDefRecord&);
  void (*set)(FieldDefRecord&, const std::string&);
};

// std::stoi throws on text that is no number. composeField passes only the digits of a number it
// has already checked against the 16-bit range, which also keeps the casts to int16_t in the table
// exact.
int toNumber(const std::string& s) { return std::stoi(s); }

// Built once and kept for the program's run, so the pointers rawAttribute hands out stay valid.
const std::vector<RawAttribute>& rawTable() {
  static const std::vector<RawAttribute> table = {
      {"mandatory", 3, [](const FieldDefRecord& r) { return r.mandatory; },
       [](FieldDefRecord& r, const std::string& v) { r.mandatory = v; }},
      {"unique", 3, [](const FieldDefRecord& r) { return r.unique; },
       [](FieldDefRecord& r, const std::string& v) { r.unique = v; }},
      {"entry", 3, [](const FieldDefRecord& r) { return r.entryFlag; },
       [](FieldDefRecord& r, const std::string& v) { r.entryFlag = v; }},
      {"style", 9, [](const FieldDefRecord& r) { return r.displayStyle; },
       [](FieldDefRecord& r, const std::string& v) { r.displayStyle = v; }},
      {"decimals", 2, [](const FieldDefRecord& r) { return r.decimals; },
       [](FieldDefRecord& r, const std::string& v) { r.decimals = v; }},
      {"indexed", 3, [](const FieldDefRecord& r) { return r.indexed; },
       [](FieldDefRecord& r, const std::string& v) { r.indexed = v; }},
      {"designer", 3, [](const FieldDefRecord& r) { return designerOf(r); },
       [](FieldDefRecord& r, const std::string& v) { setDesigner(r, v); }},
      {"mask", 20, [](const FieldDefRecord& r) { return r.editMask; },
       [](FieldDefRecord& r, const std::string& v) { r.editMask = v; }},
      {"choices", 12, [](const FieldDefRecord& r) { return r.choiceFile; },
       [](FieldDefRecord& r, const std::string& v) { r.choiceFile = v; }},
      {"reserved", 0, [](const FieldDefRecord& r) { return std::to_string(reservedOf(r)); },
       [](FieldDefRecord& r, const std::string& v) { setReserved(r, toNumber(v)); }},
      {"extra lines", 0, [](const FieldDefRecord& r) { return std::to_string(r.extraLines); },
       [](FieldDefRecord& r, const std::string& v) { r.extraLines = static_cast<int16_t>(toNumber(v)); }},
      {"tag", 0, [](const FieldDefRecord& r) { return std::to_string(tagOf(r)); },
       [](FieldDefRecord& r, const std::string& v) { setTag(r, toNumber(v)); }},
      {"length", 0, [](const FieldDefRecord& r) { return std::to_string(r.length); },
       [](FieldDefRecord& r, const std::string& v) { r.length = static_cast<int16_t>(toNumber(v)); }},
  };
  return table;
}

// Compares exactly, case included; null when the table has no such name.
const RawAttribute* rawAttribute(const std::string& name) {
  for (const RawAttribute& a : rawTable()) {
    if (name == a.name) return &a;
  }
  return nullptr;
}

}  // namespace

// Derived from the table, so an attribute added there is accepted by the parser without a second
// list to update.
const std::vector<std::string>& rawAttributeNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const RawAttribute& a : rawTable()) n.push_back(a.name);
    return n;
  }();
  return names;
}

// An unknown name gives an empty result, which differs from a blank text attribute: that one gives
// a pair of quotes with nothing between them.
std::string rawValueOf(const FieldDefRecord& record, const std::string& name) {
  const RawAttribute* a = rawAttribute(name);
  if (!a) return "";
  std::string v = a->get(record);
  return a->width ? "\"" + escapeCellText(trimRight(v)) + "\"" : v;
}

// Returns false only when no keyword fits; a known keyword with a bad value ends in file.fail. The
// code after such calls, such as the use of *type, relies on fail not returning.
bool parseFieldAttribute(const SourceFile& file, const SourceLine& line, FieldBlock& spec) {
  const std::string& t = line.text;
  int n = line.number;
  auto value = [&](std::string_view keyword) { return afterKeyword(t, keyword); };
  auto noValue = [&](std::string_view keyword) {
    if (!value(keyword).empty()) file.fail(n, std::string(keyword) + " takes no value");
  };
  static const Flag kFlags[] = {{"indexed", &FieldBlock::indexed},
                                {"unique", &FieldBlock::unique},
                                {"no entry", &FieldBlock::noEntry},
                                {"start here", &FieldBlock::startHere},
                                {"autodial", &FieldBlock::autodial}};
  // Has to come before plain mandatory, whose noValue check would refuse the words that follow.
  if (startsWithKeyword(t, "mandatory when")) {
    spec.mandatoryWhen = value("mandatory when");
    if (spec.mandatoryWhen->empty()) file.fail(n, "mandatory when needs a formula");
    return true;
  }
  if (startsWithKeyword(t, "entry formula")) {
    spec.entryFormula = value("entry formula");
    return true;
  }
  for (const Flag& f : kFlags) {
    if (startsWithKeyword(t, f.keyword)) {
      noValue(f.keyword);
      spec.*f.member = true;
      // These two are flags and control words at once: the flag lets parseFormSource allow one
      // such field per form, the word goes into the control line at its place in the source order.
      if (f.member == &FieldBlock::startHere) spec.controls.push_back("START HERE");
      if (f.member == &FieldBlock::autodial) spec.controls.push_back("AUTODIAL");
      return true;
    }
  }
  if (startsWithKeyword(t, "mandatory")) {
    noValue("mandatory");
    spec.mandatory = true;
  } else if (startsWithKeyword(t, "current") || startsWithKeyword(t, "retest")) {
    // Kept only as a control word, without a flag, since no check across fields needs it.
    std::string word = startsWithKeyword(t, "current") ? "current" : "retest";
    noValue(word);
    spec.controls.push_back(upperCase(word));
  } else if (startsWithKeyword(t, "type")) {
    std::optional<FieldType> type = fieldTypeNamed(value("type"));
    if (!type) {
      file.fail(n, "unknown type " + quoted(value("type")) +
                       "; the types are TEXT, TEXT BLOCK, FORMATTED TEXT, CHOICE, INTEGER, FIXED POINT, "
                       "FLOATING PT, DATE and TIME");
    }
    spec.type = *type;
  } else if (startsWithKeyword(t, "label")) {
    spec.label = value("label");
    if (spec.label.empty()) file.fail(n, "label needs a text");
  } else if (startsWithKeyword(t, "at")) {
    spec.at = parseAt(file, n, value("at"));
    spec.atLine = n;
  } else if (startsWithKeyword(t, "length")) {
    // The upper limit leaves room for the 3 bytes with which parseFormSource starts the record
    // length, so a single field of the greatest length still fits.
    spec.length = numberAfter(file, line, "length", 1, kMaxRecordLength - 3);
  } else if (startsWithKeyword(t, "lines")) {
    spec.lines = numberAfter(file, line, "lines", 1, kPageRows);
  } else if (startsWithKeyword(t, "decimals")) {
    spec.decimals = numberAfter(file, line, "decimals", 0, 99);
  } else if (startsWithKeyword(t, "message")) {
    spec.message = value("message");
  } else if (startsWithKeyword(t, "style")) {
    spec.style = checkedText(file, n, value("style"), 9, "a style");
  } else if (startsWithKeyword(t, "mask")) {
    spec.mask = checkedText(file, n, value("mask"), 20, "a mask");
  } else if (startsWithKeyword(t, "choices")) {
    spec.choices = checkedFileName(file, n, value("choices"));
  } else if (startsWithKeyword(t, "formula")) {
    spec.formula = value("formula");
  } else if (startsWithKeyword(t, "help")) {
    // The line "help Press F1" becomes the control word HELP "Press F1".
    spec.controls.push_back("HELP " + quotedOperand(file, n, value("help"), "help text", 80));
  } else if (startsWithKeyword(t, "disable")) {
    spec.controls.push_back("DISABLE " + quotedOperand(file, n, value("disable"), "disable text", 200));
  } else if (startsWithKeyword(t, "goto")) {
    // The target may be a field defined further down, so parseFormSource checks it after all
    // blocks are read and uses gotoLine for its message. The closing NEXT is what splitControlLine
    // looks for to find the end of the name.
    spec.gotoTarget = value("goto");
    spec.gotoLine = n;
    if (spec.gotoTarget.empty()) file.fail(n, "goto needs a field name");
    spec.controls.push_back("GOTO " + spec.gotoTarget + " NEXT");
  } else if (startsWithKeyword(t, "derive")) {
    spec.derive = value("derive");
  } else if (startsWithKeyword(t, "raw")) {
    std::string rest = value("raw");
    for (const std::string& name : rawAttributeNames()) {
      if (startsWithKeyword(rest, name)) {
        spec.raws.emplace_back(name, afterKeyword(rest, name));
        spec.rawLine = n;
        return true;
      }
    }
    file.fail(n, "unknown raw attribute " + quoted(rest));
  } else {
    // Lets parseFormSource try the line as a form setting before it reports an unknown attribute.
    return false;
  }
  return true;
}

// The place must be final, with its line count taken from the placeholder or the lines attribute.
// The number becomes the record's tag unless a raw tag replaces it.
ComposedField composeField(const SourceFile& file, const FieldBlock& s, const FieldPlace& place, int number) {
  int line = s.line;
  std::string what = "field " + toUtf8(s.name);
  if (place.lines > 1 && s.type != FieldType::TextBlock) {
    file.fail(line, what + " covers " + std::to_string(place.lines) + " lines, but only a TEXT BLOCK has lines");
  }
  ComposedField c;
  FieldDefRecord& r = c.record;
  r.row = (place.page - 1) * kPageRows + place.line;
  r.column = place.column;
  r.displayWidth = place.width;
  r.name = s.name;
  r.typeName = typeName(s.type);
  setTag(r, number);
  bool number_ = isNumberClass(s.type);
  // A length line is allowed on a number field only when it repeats the fixed 8 bytes.
  if (number_) {
    if (s.length && *s.length != kNumberLength) file.fail(line, what + ": a number field takes exactly 8 bytes");
    r.length = kNumberLength;
  } else {
    // Without a length line the stored length is what the screen shows: a TEXT BLOCK 40 wide and 5
    // lines high gets 200 bytes, another text its width.
    r.length = static_cast<int16_t>(
        s.length.value_or(s.type == FieldType::TextBlock ? place.width * place.lines : place.width));
  }
  // Counts the lines below the first, so a block of 5 lines stores 4.
  r.extraLines = s.type == FieldType::TextBlock ? place.lines - 1 : 0;
  // A FIXED POINT field defaults to 2 places. For the other types -1 stands for "not given" and
  // leaves the stored text empty, which differs from a given 0.
  int decimals = s.decimals.value_or(s.type == FieldType::FixedPoint ? 2 : -1);
  r.decimals = decimals < 0 ? "" : std::to_string(decimals);

  // DATE and TIME bring their own mask, which a mask line may replace. An empty default therefore
  // marks the types that may have no mask, apart from FORMATTED TEXT, which must be given one.
  std::string defaultMask = s.type == FieldType::Date ? kDateMask : s.type == FieldType::Time ? kTimeMask : "";
  if (s.mask && defaultMask.empty() && s.type != FieldType::FormattedText) {
    file.fail(line, what + ": only FORMATTED TEXT, DATE and TIME fields have a mask");
  }
  r.editMask = s.mask.value_or(defaultMask);
  if (s.type == FieldType::FormattedText && r.editMask.empty()) file.fail(line, what + ": FORMATTED TEXT needs a mask");
  // Each mask character takes one screen column, so a DATE field with its default mask must be
  // exactly 8 wide.
  if (!r.editMask.empty() && static_cast<int>(r.editMask.size()) != place.width) {
    file.fail(line, what + " is " + std::to_string(place.width) + " wide on screen but its mask " + quoted(r.editMask) +
                        " has " + std::to_string(r.editMask.size()) + " characters");
  }
  if (s.type == FieldType::Choice && s.choices.empty()) file.fail(line, what + ": a CHOICE field needs choices");
  if (s.type != FieldType::Choice && !s.choices.empty()) file.fail(line, what + ": only a CHOICE field has choices");
  r.choiceFile = s.choices;

  if (s.mandatory && s.mandatoryWhen) file.fail(line, what + " is mandatory both always and when a formula holds");
  r.mandatory = s.mandatory ? kYes : s.mandatoryWhen ? kMandatoryIf : kNo;
  r.unique = s.unique ? kYes : kNo;
  // Unique implies indexed, whether or not the source says so.
  r.indexed = s.indexed || s.unique ? kYes : kNo;
  r.entryFlag = s.noEntry ? kNo : kYes;
  r.displayStyle = s.style;
  setDesigner(r, "");

  if (s.derive && (!s.controls.empty() || !s.formula.empty())) {
    file.fail(line, what +
                        ": derive gives the whole control line, so it cannot be mixed with help, goto, "
                        "start here, autodial, current, retest, disable or formula");
  }
  // Formula and control words share one line, and splitControlLine would take a formula beginning
  // with such a word apart. An opening bracket in front stops the match.
  for (const char* word : kControlWords) {
    if (upperCase(s.formula).rfind(word, 0) == 0) {
      file.fail(line, what + ": the formula would be read as the control word " + trim(word) +
                          "; put the formula in brackets");
    }
  }
  c.derivation = s.derive.value_or(joinControlLine(s.controls, s.formula));
  c.userEntry = s.entryFormula;
  c.mandatoryFormula = s.mandatoryWhen.value_or("");
  c.mandatoryMessage = s.message;

  // Runs after all other settings so that a raw value wins over the composed one, and a later raw
  // line over an earlier one for the same name. A raw length also counts in the record length that
  // parseFormSource adds up.
  for (const auto& [name, text] : s.raws) {
    // parseFieldAttribute stores only names taken from the table, so the lookup finds an entry.
    const RawAttribute* a = rawAttribute(name);
    if (a->width) {
      std::string error;
      std::string stored = storedValue(text, CellFormat{FieldType::Text, a->width, 0, 0}, error);
      if (!error.empty()) file.fail(s.rawLine, "raw " + name + ": " + error);
      a->set(r, stored);
    } else {
      a->set(r, std::to_string(parseWholeNumber(file, s.rawLine, text, "raw " + name, -32768, 32767)));
    }
  }
  return c;
}

// Takes control words off the front until none matches; what remains is the formula. GOTO NAME
// NEXT HELP "Press F1" A+B gives goto with NAME, help with Press F1 and the formula A+B.
std::optional<ControlParts> splitControlLine(std::string_view line) {
  ControlParts parts;
  std::string rest = trimLeft(line);
  for (;;) {
    // Words are found in the upper-case copy, but operands are cut from the original to keep their
    // case. This needs both strings to have the same length.
    std::string upper = upperCase(rest);
    bool matched = false;
    for (const char* word : kControlWords) {
      std::string w = word;
      if (upper.rfind(w, 0) != 0) continue;
      matched = true;
      std::string keyword = lowerCase(trim(w));
      if (w == "GOTO") {
        size_t next = upper.find(" NEXT", 4);
        if (next == std::string::npos) return std::nullopt;
        parts.words.emplace_back("goto", trim(rest.substr(4, next - 4)));
        rest = rest.substr(next + 5);
      } else if (w == "HELP " || w == "DISABLE ") {
        size_t q1 = rest.find('"');
        // A missing opening quote also sets q2 to npos, so the one test below covers both quotes.
        size_t q2 = q1 == std::string::npos ? q1 : rest.find('"', q1 + 1);
        if (q2 == std::string::npos) return std::nullopt;
        parts.words.emplace_back(keyword, rest.substr(q1 + 1, q2 - q1 - 1));
        rest = rest.substr(q2 + 1);
      } else {
        parts.words.emplace_back(keyword, "");
        rest = rest.substr(w.size());
      }
      rest = trimLeft(rest);
      // Starts again with the whole word list, because the words may follow one another in any
      // order.
      break;
    }
    if (!matched) break;
  }
  parts.formula = rest;
  return parts;
}

// The formula goes last, since splitControlLine treats everything after the last control word as
// formula. Empty parts add no blank.
std::string joinControlLine(const std::vector<std::string>& controls, std::string_view formula) {
  std::string line;
  for (const std::string& c : controls) line += (line.empty() ? "" : " ") + c;
  if (!formula.empty()) line += (line.empty() ? "" : " ") + std::string(formula);
  return line;
}

}  // namespace kl::design
