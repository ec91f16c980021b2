/*
 * Carries out the date and time functions by cutting pieces out of formatted text. dateFunction
 * formats its first argument both as a date and as a time before it chooses a case, and the cases
 * take characters from fixed positions. Results are formula text: a computed number, bare digits,
 * a quoted text or a blank marker. dateParts undoes the date order, so the code after it works
 * with day, month and year.
 */
#include "main/formula/date_functions.h"

#include <array>

#include "main/console/system_state.h"
#include "main/formula/arithmetic.h"
#include "main/formula/dates.h"
#include "main/formula/function_names.h"
#include "main/formula/number_text.h"
#include "platform/bytes.h"
#include "platform/calendar.h"

namespace kl {

namespace {

// Makedate and Maketime: leading blanks go, a four-character argument (a quoted
// two-digit value) keeps its middle two, a single character gets a leading "0".
std::string datePart(const std::string& arg) {
  std::string part = trimLeft(arg);
  if (part.size() == 4) return part.substr(1, 2);
  if (part.size() == 1) return "0" + part;
  return part;
}

struct DateParts {
  int day, month, year;
};

// Relies on two-digit parts at positions 0 and 3 and the year in the last two characters; the
// separator is not looked at.
DateParts dateParts(const std::string& dateText, const Settings& settings) {
  int first = static_cast<int>(numericValue(dateText.substr(0, 2)));
  int second = static_cast<int>(numericValue(dateText.substr(3, 2)));
  int year = static_cast<int>(numericValue(dateText.substr(dateText.size() - 2)));
  return settings.dateOrder == "US" ? DateParts{second, first, year} : DateParts{first, second, year};
}

// The days 11, 12 and 13 fall through to "th".
std::string ordinalSuffix(int day) {
  if (day == 1 || day == 21 || day == 31) return "st";
  if (day == 2 || day == 22) return "nd";
  if (day == 3 || day == 23) return "rd";
  return "th";
}

std::string dateText(FunctionCall& call) {
  double d = call.number(0);
  // Day 1 is 1 January 1981 and day 36525 is 31 December 2080, the span in which a two-digit year
  // stands for one year only.
  if (d > 36525 || d < 1) return quoted("Error");
  std::string text = formatDate(d, call.settings());
  DateParts p = dateParts(text, call.settings());
  std::string day = std::to_string(p.day) + ordinalSuffix(p.day);
  // Follows the same span: 81 to 99 belong to the 1900s, 00 to 80 to the 2000s.
  std::string year = (p.year < 81 ? "20" : "19") + text.substr(6, 2);
  if (call.settings().dateOrder == "US") return quoted(monthName(p.month) + " " + day + " " + year);
  return quoted(day + " " + monthName(p.month) + " " + year);
}

}  // namespace

// An empty string is a result of its own, given when arguments are missing; nullopt says only that
// the number belongs to no case here.
std::optional<std::string> dateFunction(int number, FunctionCall& call) {
  const Settings& settings = call.settings();
  bool us = settings.dateOrder == "US";
  bool blank = call.isBlank(0);
  std::string date = formatDate(call.number(0), settings);
  std::string time = formatTime(call.number(0));
  switch (number) {
    case kMakedate: {
      if (call.count() < 3) return "";
      // The arguments are joined in the order given, so they must follow the date order: 5, 3 and
      // 99 become "05/03/99", which is 3 May under "US" and 5 March otherwise.
      std::string text = datePart(call.arg(0)) + "/" + datePart(call.arg(1)) + "/" + datePart(call.arg(2));
      return isValidDate(text, settings.dateOrder) ? computedNumber(parseDate(text, settings.dateOrder)) : "Blank";
    }
    case kMaketime: {
      if (call.count() < 3) return "";
      std::string text = datePart(call.arg(0)) + ":" + datePart(call.arg(1)) + ":" + datePart(call.arg(2));
      return isValidTime(text) ? computedNumber(parseTime(text)) : "BLANK";
    }
    case kYear: return date.substr(6, 2);
    // Under "US" the text is month, day, year: in "01/31/99" the month is at position 0 and the
    // day at position 3.
    case kMonth: return blank ? "BLANK" : date.substr(us ? 0 : 3, 2);
    case kDayofmonth: return blank ? "BLANK" : date.substr(us ? 3 : 0, 2);
    case kDayofweek:
    case kDayofyear: {
      if (blank) return "BLANK";
      DateParts p = dateParts(date, settings);
      int result = number == kDayofweek ? weekdayNumber(p.day, p.month, p.year) : dayOfYear(p.day, p.month, p.year);
      return computedNumber(result);
    }
    case kSpellday: {
      static const std::array<const char*, 7> kDays = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                       "Friday", "Saturday", "Sunday"};
      if (blank) return "BLANK";
      double n = call.rounded(0);
      // The upper limit is also tested on the unrounded number, so 7.3 is an error. The limits on
      // n keep the array index below within 0 to 6.
      if (call.number(0) > 7 || n < 1 || n > 7) return quoted("Error");
      return quoted(kDays[static_cast<size_t>(n) - 1]);
    }
    case kSpellmonth: {
      if (blank) return "BLANK";
      double n = call.rounded(0);
      return n >= 1 && n <= 12 ? quoted(monthName(static_cast<int>(n))) : quoted("Error");
    }
    case kDatetext: return blank ? "BLANK" : dateText(call);
    case kHours: return blank ? "BLANK" : time.substr(0, 2);
    case kMinutes: return time.substr(3, 2);
    case kSeconds: return time.substr(6, 2);
    case kTimeampm: {
      if (blank) return "BLANK";
      double t = call.number(0);
      // 86399 is 23:59:59, the last second of a day.
      return t >= 0 && t <= 86399 ? quoted(formatTime12(time)) : quoted("Error");
    }
    default: return std::nullopt;
  }
}

}  // namespace kl
