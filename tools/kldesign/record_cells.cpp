/*
 * Converts record values between their stored bytes and the text cells of a row. Reading goes from
 * splitCells, which only cuts the row, to storedValue, which resolves quotes and escapes and then
 * builds either the 8 bytes of a double or padded text. Writing goes through cellText, which
 * checks a number's readable form by running it back through storedValue and falls back to more
 * exact notations. Failures are reported by an empty or false result with the reason in error, or
 * by false alone in the date and time parsers.
 */
#include "tools/kldesign/record_cells.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/bytes.h"
#include "platform/calendar.h"

namespace kl::design {

namespace {

// This day itself has number 1, which is why the conversions add or subtract 1 around it.
const int64_t kFirstDay = daysFromCivil({1981, 1, 1});
constexpr int kLastDateNumber = 36525;  // 31 December 2080

// The whole text must be consumed, so "12x" is refused, as are a leading blank and a plus sign,
// which from_chars does not take.
bool parseDouble(std::string_view text, double& value) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// False for empty text, so a lone "-" does not pass as an INTEGER once its sign is removed.
bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The text of a cell: quotes and escapes resolved, split into lines at "\n".
bool decodeCell(std::string_view raw, std::vector<std::string>& lines, std::string& error) {
  // Only blanks outside the quotes go; a quoted value keeps its own leading and trailing blanks.
  std::string_view s = raw;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  bool quoted = !s.empty() && s.front() == '"';
  if (quoted) s.remove_prefix(1);
  // There is one line from the start, so lines.back() is valid and an empty cell decodes to one
  // empty line.
  lines.assign(1, "");
  bool closed = false;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    // Trailing blanks are already gone, so whatever follows the closing quote is an error.
    if (closed) {
      error = "text follows the closing double quote of a value";
      return false;
    }
    // In a cell that does not start with a quote, a later quote is an ordinary character.
    if (c == '"' && quoted) {
      closed = true;
      continue;
    }
    if (c != '\\') {
      lines.back() += c;
      continue;
    }
    if (++i >= s.size()) {
      error = "a value ends with a lone backslash";
      return false;
    }
    switch (s[i]) {
      case '|':
      case '\\':
      case '"': lines.back() += s[i]; break;
      case 'n': lines.emplace_back(); break;
      case 'x': {
        // The bound covers both digits before either is read. "\x7C" gives 7 * 16 + 12 = 124, the
        // character "|".
        int hi = i + 2 < s.size() ? hexDigit(s[i + 1]) : -1;
        int lo = i + 2 < s.size() ? hexDigit(s[i + 2]) : -1;
        if (hi < 0 || lo < 0) {
          error = "\\x needs two hexadecimal digits";
          return false;
        }
        lines.back() += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
      }
      default: error = std::string("unknown escape \\") + s[i] + " (use \\|, \\\\, \\\", \\n or \\xHH)"; return false;
    }
  }
  if (quoted && !closed) {
    error = "a quoted value lacks its closing double quote";
    return false;
  }
  return true;
}

// Reads three notations: "#x" with the bits of the double, "#" with any decimal number, and the
// plain form of the field type. The text must not be empty, because the INTEGER case looks at its
// first character; storedValue handles blank cells before calling.
bool storeNumber(std::string_view text, FieldType type, double& value, std::string& error) {
  if (text.substr(0, 2) == "#x") {
    std::string_view hex = text.substr(2);
    uint64_t bits = 0;
    if (hex.size() != 16) {
      error = "#x needs 16 hexadecimal digits";
      return false;
    }
    for (char c : hex) {
      if (hexDigit(c) < 0) {
        error = "#x needs 16 hexadecimal digits";
        return false;
      }
      // Each digit adds four bits, the highest first: 3FF0000000000000 is 1.0.
      bits = bits * 16 + hexDigit(c);
    }
    std::memcpy(&value, &bits, sizeof value);
    return true;
  }
  if (!text.empty() && text.front() == '#') {
    // This form skips the checks of the field type, so "#2.5" can carry a fraction into an INTEGER
    // field. It must be tested after "#x", which begins with the same character.
    if (parseDouble(text.substr(1), value)) return true;
    error = "#" + std::string(text.substr(1)) + " is not a number";
    return false;
  }
  switch (type) {
    case FieldType::Integer: {
      std::string_view digits = text.front() == '-' ? text.substr(1) : text;
      // Whole numbers of up to 15 digits are exact in a double, so none is rounded on the way in.
      if (allDigits(digits) && digits.size() <= 15 && parseDouble(text, value)) return true;
      error = "an INTEGER value must be a whole number, not " + std::string(text);
      return false;
    }
    case FieldType::Date:
      if (parseIsoDate(text, value)) return true;
      error = "a DATE value is written YYYY-MM-DD, from 1981-01-01 to 2080-12-31, not " + std::string(text);
      return false;
    case FieldType::Time:
      if (parseClockTime(text, value)) return true;
      error = "a TIME value is written HH:MM:SS, not " + std::string(text);
      return false;
    default:
      // from_chars also reads words such as "inf" and "nan"; the plain form refuses them, while
      // the "#" form takes them.
      if (parseDouble(text, value) && std::isfinite(value)) return true;
      error = std::string(typeName(type)) + " value must be a number, not " + std::string(text);
      return false;
  }
}

}  // namespace

std::string escapeCellText(std::string_view text) {
  std::string out;
  for (char c : text) {
    // The unsigned copy is needed because char may be signed, and bytes from 128 up would then
    // compare as less than 32. A tab becomes "\x09"; bytes 128 to 254 pass unchanged.
    unsigned char b = static_cast<unsigned char>(c);
    if (c == '|' || c == '\\' || c == '"') {
      out += '\\';
      out += c;
    } else if (b < 32 || b == 127 || b == 255) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<std::string> textLines(std::string_view stored, const CellFormat& format) {
  std::vector<std::string> lines;
  // A width of 0 would never advance the loop, so such a block is treated as one line. With width
  // 10, 30 bytes give three slices; a blank third one is dropped, but a blank one between filled
  // lines stays.
  if (format.type == FieldType::TextBlock && format.width > 0) {
    for (size_t i = 0; i < stored.size(); i += format.width) lines.push_back(trimRight(stored.substr(i, format.width)));
    while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  } else {
    lines.push_back(trimRight(stored));
  }
  return lines;
}

namespace {

std::string textCell(std::string_view stored, const CellFormat& format, bool first) {
  std::vector<std::string> lines = textLines(stored, format);
  std::string joined;
  // The separator is the two characters backslash and n, which decodeCell turns back into a line
  // break.
  for (size_t i = 0; i < lines.size(); ++i) joined += (i ? "\\n" : "") + escapeCellText(lines[i]);
  // Unquoted, a leading blank would be stripped on reading, and a first cell could pass for a
  // comment or a deleted row. Trailing blanks need no quotes, since storedValue pads the text
  // again.
  bool needsQuotes = (!joined.empty() && joined.front() == ' ') ||
                     (first && (joined.starts_with("#") || joined.starts_with(kDeletedRowMark)));
  // A quote of the text itself is escaped above, so a leading quote never reads as quoting.
  return needsQuotes ? "\"" + joined + "\"" : joined;
}

}  // namespace

std::vector<std::string> splitCells(std::string_view row) {
  std::vector<std::string> cells(1);
  bool inQuotes = false;
  for (size_t i = 0; i < row.size(); ++i) {
    char c = row[i];
    // An escaped pair is copied whole, so "\|" does not end the cell and an escaped quote does not
    // open or close quoting. The escapes stay in the cell for decodeCell.
    if (c == '\\' && i + 1 < row.size()) {
      cells.back() += c;
      cells.back() += row[++i];
      continue;
    }
    if (c == '"') {
      // A quote opens quoting only as the first character of a cell after blanks, the same rule
      // decodeCell applies.
      std::string sofar = trim(cells.back());
      if (!inQuotes && sofar.empty())
        inQuotes = true;
      else if (inQuotes)
        inQuotes = false;
    }
    if (c == '|' && !inQuotes) {
      cells.emplace_back();
      continue;
    }
    cells.back() += c;
  }
  return cells;
}

// On success error is left untouched, so a caller that tests it must pass it in empty.
std::string storedValue(std::string_view cell, const CellFormat& format, std::string& error) {
  std::vector<std::string> lines;
  if (!decodeCell(cell, lines, error)) return "";
  if (isNumberClass(format.type)) {
    if (lines.size() > 1) {
      error = "a number value has no lines";
      return "";
    }
    std::string text = trim(lines[0]);
    // A blank cell is stored as the blank marker, not as zero.
    if (text.empty()) return kBlankNumber;
    double value = 0;
    if (!storeNumber(text, format.type, value, error)) return "";
    return doubleBytes(value);
  }
  std::string value;
  if (format.type == FieldType::TextBlock) {
    // Rounds up, so a last line shorter than the width still counts: length 25 and width 10 give 3
    // lines. The length check below then limits that last line to 5 characters.
    int capacity = format.width > 0 ? (format.length + format.width - 1) / format.width : 0;
    if (static_cast<int>(lines.size()) > capacity) {
      error = "the value has " + std::to_string(lines.size()) + " lines; the block holds " + std::to_string(capacity);
      return "";
    }
    for (size_t i = 0; i < lines.size(); ++i) {
      if (static_cast<int>(lines[i].size()) > format.width) {
        error = "line " + std::to_string(i + 1) + " of the value is longer than the block's width " +
                std::to_string(format.width);
        return "";
      }
      // Each line but the last is filled to the full width, so that the next one starts where
      // textLines will cut.
      value += i + 1 < lines.size() ? padText(lines[i], format.width) : lines[i];
    }
  } else {
    if (lines.size() > 1) {
      error = "only a TEXT BLOCK value has lines (\\n)";
      return "";
    }
    value = lines[0];
  }
  if (static_cast<int>(value.size()) > format.length) {
    error = "the value is " + std::to_string(value.size()) + " characters long; the field holds " +
            std::to_string(format.length);
    return "";
  }
  return padText(value, format.length);
}

// Each case returns the form of its type if the value fits it; a break leads to the shortest
// decimal text at the end.
std::string writtenNumber(double d, const CellFormat& format) {
  switch (format.type) {
    case FieldType::Integer:
      // The limit also keeps the cast within the range of long long.
      if (d == std::floor(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<long long>(d));
      break;
    case FieldType::FixedPoint: {
      char text[64];
      // Places are held to 0..15, which with fewer than 16 digits before the point fits the buffer
      // easily. With 2 places, 2.5 is written "2.50".
      int places = format.decimals < 0 ? 0 : format.decimals > 15 ? 15 : format.decimals;
      if (std::fabs(d) < 1e15) {
        std::snprintf(text, sizeof text, "%.*f", places, d);
        return text;
      }
      break;
    }
    case FieldType::Date:
      if (d == std::floor(d) && d >= 1 && d <= kLastDateNumber) return isoDate(static_cast<int>(d));
      break;
    case FieldType::Time:
      // A day has 86400 seconds, so the last value shown as a time is 86399, 23:59:59.
      if (d == std::floor(d) && d >= 0 && d < 86400) return clockTime(static_cast<int>(d));
      break;
    default: break;
  }
  return shortestNumber(d);
}

std::string cellText(std::string_view stored, const CellFormat& format, bool first) {
  if (!isNumberClass(format.type)) return textCell(stored, format, first);
  if (stored == kBlankNumber) return "";
  double d = getDouble(stored, 0);
  std::string error;
  // The readable form is kept only if it restores the same bytes. With 2 decimals, 2.345 loses its
  // last digit in the first candidate and is written "#2.345" instead.
  for (const std::string& candidate : {writtenNumber(d, format), "#" + shortestNumber(d)}) {
    if (storedValue(candidate, format, error) == stored) return candidate;
  }
  char hex[24];
  uint64_t bits = 0;
  // For values that no decimal text restores, such as a NaN with particular bits. At most 8 bytes
  // are copied; a shorter value leaves the remaining bits zero.
  std::memcpy(&bits, stored.data(), stored.size() < 8 ? stored.size() : 8);
  std::snprintf(hex, sizeof hex, "#x%016llX", static_cast<unsigned long long>(bits));
  return hex;
}

bool parseIsoDate(std::string_view text, double& number) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  // Checking the digits first keeps std::stoi from throwing and refuses signs and blanks.
  if (!allDigits(text.substr(0, 4)) || !allDigits(text.substr(5, 2)) || !allDigits(text.substr(8, 2))) return false;
  CivilDate d{std::stoi(std::string(text.substr(0, 4))), std::stoi(std::string(text.substr(5, 2))),
              std::stoi(std::string(text.substr(8, 2)))};
  // The month is checked before the day, so daysInMonth gets only months 1 to 12.
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > daysInMonth(d.year, d.month)) return false;
  // 1981-01-01 gives 1 and 1981-02-01 gives 32.
  int64_t n = daysFromCivil(d) - kFirstDay + 1;
  if (n < 1 || n > kLastDateNumber) return false;
  number = static_cast<double>(n);
  return true;
}

// The inverse of parseIsoDate: 32 gives 1981-02-01. The range is the caller's to check, as
// writtenNumber does.
std::string isoDate(int number) {
  CivilDate d = civilFromDays(kFirstDay + number - 1);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
  return text;
}

bool parseClockTime(std::string_view text, double& number) {
  if (text.size() != 5 && text.size() != 8) return false;
  if (text[2] != ':' || (text.size() == 8 && text[5] != ':')) return false;
  // Seconds may be left out and then count as "00".
  std::string_view parts[3] = {text.substr(0, 2), text.substr(3, 2), text.size() == 8 ? text.substr(6, 2) : "00"};
  for (auto p : parts) {
    if (!allDigits(p)) return false;
  }
  int h = std::stoi(std::string(parts[0])), m = std::stoi(std::string(parts[1])), s = std::stoi(std::string(parts[2]));
  if (h > 23 || m > 59 || s > 59) return false;
  // 13:45:30 gives 46800 + 2700 + 30 = 49530.
  number = h * 3600 + m * 60 + s;
  return true;
}

std::string clockTime(int seconds) {
  char text[16];
  // The inverse of parseClockTime: 49530 gives 13 hours, 825 % 60 = 45 minutes and 30 seconds.
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

std::string shortestNumber(double value) {
  char text[64];
  // std::to_chars ignores the locale, so the text has a decimal point that parseDouble can read
  // back.
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : "0";
}

}  // namespace kl::design
