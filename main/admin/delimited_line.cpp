#include "main/admin/delimited_line.h"

namespace kl {

std::vector<std::string> delimitedValues(std::string_view line, char delimiter) {
  constexpr char kQuote = '"';
  std::vector<std::string> values(1);
  bool quoting = false;
  bool quotedValue = false;  // the value started with a quote
  bool endsInQuote = false;  // the last character taken is a quote that switched quoting
  for (size_t i = 0; i < line.size(); ++i) {
    std::string& value = values.back();
    char c = line[i];
    if (c == delimiter && !quoting) {
      if (quotedValue && endsInQuote) value.pop_back();
      values.emplace_back();
      quotedValue = endsInQuote = false;
      continue;
    }
    endsInQuote = false;
    if (c != kQuote) {
      value += c;
      continue;
    }
    if (quoting && quotedValue && i + 1 < line.size() && line[i + 1] == kQuote) {
      value += kQuote;
      ++i;
      continue;
    }
    quoting = !quoting;
    if (i == 0 || (value.empty() && !quotedValue && line[i - 1] == delimiter)) {
      quotedValue = true;  // the opening quote is not part of the value
      continue;
    }
    value += kQuote;
    endsInQuote = true;
  }
  if (quotedValue && endsInQuote) values.back().pop_back();
  return values;
}

}  // namespace kl
