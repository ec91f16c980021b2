#include "main/procedures/print_section.h"

#include <algorithm>
#include <map>
#include <set>

#include "main/console/system_state.h"
#include "main/formula/dates.h"
#include "main/formula/number_display.h"
#include "main/formula/wrap_text.h"
#include "main/storage/field_values.h"
#include "platform/bytes.h"

namespace kl {

namespace {

// The decimals field holds digits, read as a number would be.
int decimalsOf(const PlacementRecord& p) {
  std::string digits = trim(p.decimals);
  int decimals = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') break;
    decimals = decimals * 10 + (c - '0');
  }
  return std::min(decimals, 15);
}

// The display types a placement formats by; every other type prints as text.
enum class PrintType { Text, TextBlock, Integer, FixedPoint, FloatingPoint, Date, Time };

// Upper-cased as the field table keeps them, or not: compared without regard to case.
PrintType printTypeOf(std::string_view typeName) {
  static constexpr std::pair<std::string_view, PrintType> kTypes[] = {{"TEXT BLOCK", PrintType::TextBlock},
                                                                      {"INTEGER", PrintType::Integer},
                                                                      {"FIXED POINT", PrintType::FixedPoint},
                                                                      {"FLOATING PT", PrintType::FloatingPoint},
                                                                      {"DATE", PrintType::Date},
                                                                      {"TIME", PrintType::Time}};
  std::string_view name = typeName.substr(0, typeName.find_last_not_of(' ') + 1);
  for (const auto& [text, type] : kTypes) {
    if (name.size() != text.size()) continue;
    bool same = true;
    for (size_t i = 0; i < name.size() && same; ++i)
      same = (name[i] >= 'a' && name[i] <= 'z' ? name[i] - 'a' + 'A' : name[i]) == text[i];
    if (same) return type;
  }
  return PrintType::Text;
}

// The lines of a text block, of which a placement shows at most `lines`. Lines past the
// text's own length are blank, and a width beyond it breaks no line, so wrapping within
// those bounds gives the same lines with memory kept to the text's size.
class TextBlockLines {
 public:
  TextBlockLines(std::string_view text, int width, int lines) : width_(static_cast<size_t>(width)) {
    size_t bound = text.size() + 1;
    size_t kept = std::min(static_cast<size_t>(lines), bound);
    size_t wrapWidth = std::min(width_, bound);
    std::string wrapped = wrapText(text, static_cast<int>(wrapWidth), static_cast<int>(kept));
    for (size_t k = 0; k < kept; ++k) {
      std::string line = padText(std::string_view(wrapped).substr(k * wrapWidth, wrapWidth), width_);
      if (trimRight(line).empty()) continue;
      lastFilled_ = static_cast<int>(k);
      filled_.resize(k + 1);
      filled_[k] = std::move(line);
    }
  }
  std::string line(int k) const {
    if (k >= 0 && k <= lastFilled_ && !filled_[static_cast<size_t>(k)].empty()) return filled_[static_cast<size_t>(k)];
    return std::string(width_, ' ');
  }
  int lastFilled() const { return lastFilled_; }  // -1 when every line is blank

 private:
  size_t width_;
  std::vector<std::string> filled_;
  int lastFilled_ = -1;
};

// The printer's version of a value: its non-blank part between the underline codes, and
// character 255 printed as a blank.
std::string underlined(std::string value, const UnderlineCodes& codes) {
  std::replace(value.begin(), value.end(), '\xff', ' ');
  size_t from = value.find_first_not_of(' ');
  if (from == std::string::npos) return value;
  size_t to = value.find_last_not_of(' ') + 1;
  value.insert(to, codes.end);
  value.insert(from, codes.start);
  return value;
}

void replaceColumns(std::string& line, int column, int width, const std::string& value) {
  size_t at = static_cast<size_t>(column - 1), count = static_cast<size_t>(width);
  if (line.size() < at + count) line.resize(at + count, ' ');
  line.replace(at, count, value);
}

std::string_view withoutTrailingBlanks(std::string_view text) { return text.substr(0, text.find_last_not_of(' ') + 1); }

}  // namespace

std::string placementText(const PlacementRecord& p, const PrintValue& value, const Settings& settings) {
  int width = p.displayWidth;
  int format = settings.numberFormat;
  switch (printTypeOf(value.typeName)) {
    case PrintType::Integer: return formatInteger(storedNumber(value.stored), width, format);
    case PrintType::FixedPoint: return formatFixed(storedNumber(value.stored), decimalsOf(p), width, format);
    case PrintType::FloatingPoint: return formatFloat(storedNumber(value.stored), width, format);
    case PrintType::Date: return formatDate(storedNumber(value.stored), settings);
    case PrintType::Time: return formatTime(storedNumber(value.stored));
    case PrintType::Text:
    case PrintType::TextBlock: break;
  }
  return padText(value.stored, static_cast<size_t>(width));
}

bool printSectionLines(const PrintSectionSource& source, const PrintValueLookup& lookup, const Settings& settings,
                       const UnderlineCodes& underline, const std::function<bool(const ReportLine&)>& print) {
  const std::vector<std::string>& layout = *source.layoutLines;
  const std::vector<PlacementRecord>& placements = *source.placements;
  int layoutCount = static_cast<int>(layout.size());
  int last = std::min(source.lastLine, layoutCount);
  std::set<int> skipped;                    // lines the blank end of a trimmed text block leaves out
  std::map<size_t, TextBlockLines> blocks;  // by placement: each text block is laid out once
  for (int l = std::max(source.firstLine, 1); l <= last; ++l) {
    if (skipped.count(l)) continue;
    std::string text = layout[static_cast<size_t>(l - 1)];
    std::string printer = underline.on ? text : std::string();
    for (size_t i = placements.size(); i-- > 0;) {
      const PlacementRecord& p = placements[i];
      int height = std::max(1, p.height);
      if (l < p.line || l >= p.line + height || p.column < 1 || p.displayWidth < 1) continue;
      std::optional<PrintValue> v = lookup(withoutTrailingBlanks(p.name));
      bool trims = p.trim == "Yes";
      std::string value;
      if (!v) {
        value = std::string(static_cast<size_t>(p.displayWidth), ' ');
      } else if (printTypeOf(v->typeName) == PrintType::TextBlock) {
        auto block = blocks.find(i);
        if (block == blocks.end()) {
          int shown = std::min(height, layoutCount - p.line + 1);  // lines past the layout never print
          block = blocks.emplace(i, TextBlockLines(v->stored, p.displayWidth, shown)).first;
          if (trims)
            for (int k = block->second.lastFilled() + 1; k < shown; ++k) skipped.insert(p.line + k);
        }
        value = block->second.line(l - p.line);
      } else {
        value = placementText(p, *v, settings);
        if (trims) value = trim(value);
      }
      replaceColumns(text, p.column, p.displayWidth, value);
      if (underline.on) replaceColumns(printer, p.column, p.displayWidth, underlined(value, underline));
    }
    if (skipped.count(l)) continue;
    if (!print({std::move(text), std::move(printer)})) return false;
  }
  return true;
}

}  // namespace kl
