/*
 * Rewrites a formula's text in place, replacing operators, names and functions by short codes.
 * translateFormula drives a Translator through a fixed series of passes over the one shared
 * string, each relying on what the earlier ones left. The replacing passes and those that handle
 * blanks and brackets ask outsideMap which positions lie outside quotes and brackets, so quoted
 * text stays as typed. orderFieldNames prepares the list of names and codes that the field pass
 * works through.
 */
#include "main/formula/translate.h"

#include <algorithm>
#include <numeric>

#include "main/formula/internal_form.h"
#include "main/storage/field_table.h"
#include "platform/bytes.h"

namespace kl {

namespace {

bool isToggle(char c) { return c == '"' || c == '[' || c == ']'; }

// For each position: does it lie outside quotes and brackets? The scan toggles at each
// double quote, "[" and "]", and the two number bytes of a field code never count as
// outside (nor as toggles).
std::vector<bool> outsideMap(std::string_view text) {
  std::vector<bool> outside(text.size(), false);
  bool inside = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (i + 1 < text.size() && text[i] == kFieldMark && text[i + 1] == kFieldMark) {
      outside[i] = outside[i + 1] = !inside;
      // Together with the loop's own step this passes the four bytes of a field code, whose number
      // bytes could equal a quote or bracket. The minimum stops at the end of a text that breaks
      // off within a code.
      i += std::min<size_t>(3, text.size() - 1 - i);
      continue;
    }
    if (isToggle(text[i])) {
      inside = !inside;
      // The toggle characters themselves stay marked as not outside.
      continue;
    }
    outside[i] = !inside;
  }
  return outside;
}

class Translator {
 public:
  Translator(std::string& text, const FormulaCharacterSets& sets) : text_(text), sets_(sets) {}

  // Cutting at the toggles makes the even pieces the outside ones: in A "b" c they are the first
  // and the third. The last piece is capitalised even after an unpaired toggle. Field codes are
  // not skipped here, so this pass belongs before any code is put in.
  void capitaliseOutside() {
    std::vector<size_t> cuts;
    for (size_t i = 0; i < text_.size(); ++i)
      if (isToggle(text_[i])) cuts.push_back(i);
    size_t start = 0;
    for (size_t piece = 0; piece <= cuts.size(); ++piece) {
      size_t end = piece < cuts.size() ? cuts[piece] : text_.size();
      if (piece % 2 == 0 || piece == cuts.size())
        for (size_t i = start; i < end; ++i)
          if (text_[i] >= 'a' && text_[i] <= 'z') text_[i] = static_cast<char>(text_[i] - 'a' + 'A');
      start = end + 1;
    }
  }

  // Every occurrence outside quotes and brackets, words or not.
  void replaceAll(std::string_view from, std::string_view to) { replace(from, to, Bounds::None); }
  // Occurrences with a word delimiter (or the text's end) on both sides.
  void replaceWords(std::string_view from, std::string_view to) { replace(from, to, Bounds::Both); }
  // A function name followed by "(" and the plain bracket code: the "(" is the
  // delimiter after the name.
  void replaceCalls(std::string_view from, std::string_view to) { replace(from, to, Bounds::Before); }

  void removeBlanksOutside() {
    std::vector<bool> outside = outsideMap(text_);
    std::string out;
    for (size_t i = 0; i < text_.size(); ++i)
      if (!(text_[i] == ' ' && outside[i])) out += text_[i];
    text_ = out;
  }

  void insertBracketCodes() {
    std::vector<bool> outside = outsideMap(text_);
    std::string out;
    for (size_t i = 0; i < text_.size(); ++i) {
      out += text_[i];
      if (text_[i] == '(' && outside[i] && !(i > 0 && text_[i - 1] == kFieldMark)) out += std::string(2, '\0');
    }
    text_ = out;
  }

 private:
  bool delimiterAt(size_t i) const { return i >= text_.size() || sets_.isDelimiter(text_[i]); }

  enum class Bounds { None, Before, Both };

  void replace(std::string_view from, std::string_view to, Bounds bounds) {
    // An empty search text would match at every position, so it ends here; a field name that
    // consists of the prefix alone arrives empty.
    size_t at = from.empty() ? std::string::npos : text_.find(from);
    if (at == std::string::npos) return;
    std::vector<bool> outside = outsideMap(text_);
    for (; at != std::string::npos; at = text_.find(from, at)) {
      bool fits = outside[at] && (bounds == Bounds::None || at == 0 || delimiterAt(at - 1)) &&
                  (bounds != Bounds::Both || delimiterAt(at + from.size()));
      if (!fits) {
        ++at;
        continue;
      }
      text_.replace(at, from.size(), to);
      // Going on after the inserted text keeps a replacement from being searched again. The map
      // must then be rebuilt, as the positions behind it have moved.
      at += to.size();
      outside = outsideMap(text_);
    }
  }

  std::string& text_;
  const FormulaCharacterSets& sets_;
};

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && upperCase(text.substr(0, prefix.size())) == upperCase(prefix);
}

}  // namespace

OrderedFieldNames orderFieldNames(const FieldTable& fields) {
  std::vector<int> numbers;
  for (int f = 1; f <= fields.size(); ++f)
    if (!trimRight(fields[f].name).empty()) numbers.push_back(f);
  auto length = [&](int f) { return trimRight(fields[f].name).size(); };
  // Longer names go first so that a short name which is also a word of a longer one cannot break
  // the longer one up.
  std::stable_sort(numbers.begin(), numbers.end(), [&](int a, int b) { return length(a) > length(b); });
  OrderedFieldNames ordered;
  for (int f : numbers) {
    ordered.names.push_back(upperCase(trimRight(fields[f].name)));
    ordered.codes.push_back(fieldCode(f));
  }
  return ordered;
}

void translateFormula(std::string& formula, const TranslationTables& tables) {
  Translator t(formula, tables.characters);
  t.capitaliseOutside();
  t.replaceAll(">=", std::string(1, kGreaterOrEqual));
  t.replaceAll("=>", std::string(1, kGreaterOrEqual));
  t.replaceAll("<=", std::string(1, kLessOrEqual));
  t.replaceAll("=<", std::string(1, kLessOrEqual));
  t.replaceAll("<>", std::string(1, kNotEqual));
  t.replaceAll("><", std::string(1, kNotEqual));
  // The system names are replaced before the field names, so a field called DATE cannot take the
  // second word of SYSTEM DATE.
  t.replaceWords("SYSTEM DATE", fieldCode(kSystemDateCode));
  t.replaceWords("SYSTEM TIME", fieldCode(kSystemTimeCode));
  t.replaceWords("GLOBAL NUMBER", fieldCode(kGlobalNumberCode));
  t.replaceWords("TERMINAL NUMBER", fieldCode(kTerminalNumberCode));
  for (size_t i = 0; i < tables.names.names.size() && i < tables.names.codes.size(); ++i) {
    std::string_view name = tables.names.names[i];
    if (!tables.namePrefix.empty() && startsWithIgnoringCase(name, tables.namePrefix))
      name.remove_prefix(tables.namePrefix.size());
    t.replaceWords(name, tables.names.codes[i]);
  }
  // By now a field named PI has already been replaced by its code, so the field wins over the
  // constant. The same holds for the logical words below.
  t.replaceWords("PI", "3.14159265358979");
  const char* logical[] = {"AND", "OR", "XOR", "EQV", "IMP"};
  // The codes must be consecutive from kAnd in the order of the list: XOR, at k = 2, becomes kAnd
  // + 2.
  for (int k = 0; k < 5; ++k) t.replaceWords(logical[k], std::string(1, static_cast<char>(kAnd + k)));
  // Blanks can go only after the word passes, since names such as SYSTEM DATE contain one.
  t.removeBlanksOutside();
  t.insertBracketCodes();
  for (size_t k = 1; k <= tables.functionNames.size() && k <= 52; ++k) {
    std::string name = upperCase(tables.functionNames[k - 1]);
    // The name disappears and the bracket carries the function: for k = 3, the name, "(" and two
    // zero bytes become "(", the byte kFunctionCodeBase + 3 and one zero byte. The search needs
    // those zero bytes, so insertBracketCodes has to run first.
    std::string code = "(" + std::string(1, static_cast<char>(kFunctionCodeBase + k)) + '\0';
    t.replaceCalls(name + "(" + std::string(2, '\0'), code);
  }
}

}  // namespace kl
