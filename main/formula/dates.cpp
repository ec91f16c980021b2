/*
 * Converts between date or time texts and the numbers stored for them, checks such texts, and
 * derives weekdays and names. A date number counts days with 1 January 1981 as 1, a time number
 * counts seconds from midnight. The parsers read fixed character positions through piece and check
 * nothing, so a doubtful text has to go through isValidDate or isValidTime first. The two-digit
 * years cover 1981 to 2080 in date numbers, where every fourth year is a leap year without
 * exception.
 */
#include "main/formula/dates.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "main/console/date_line.h"
#include "main/formula/number_text.h"

namespace kl {

namespace {

constexpr std::array<int, 12> kDaysBeforeMonth = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// A month outside 1 to 12 adds no days, which also keeps the array index in range.
int daysBeforeMonth(int month) { return month >= 1 && month <= 12 ? kDaysBeforeMonth[month - 1] : 0; }

// The numeric value of characters from..from+1 (1-based), as the system read them.
int piece(std::string_view text, size_t from) {
  if (from > text.size()) return 0;
  double v = numericValue(text.substr(from - 1, 2));
  // Values that are not finite or are too large become 0 before the conversion to int, which could
  // not hold them.
  return std::isfinite(v) && std::fabs(v) < 1e6 ? static_cast<int>(v) : 0;
}

int lastTwo(std::string_view text) { return text.size() >= 2 ? piece(text, text.size() - 1) : piece(text, 1); }

struct DayMonthYear {
  int day, month, year;
};

// The year comes from the end of the text, so "31/12/1999" gives 99 just as "31/12/99" does.
DayMonthYear splitDate(std::string_view text, std::string_view dateOrder) {
  int first = piece(text, 1), second = piece(text, 4), year = lastTwo(text);
  if (dateOrder == "US") return {second, first, year};
  return {first, second, year};
}

std::string twoDigits(long long value) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%02lld", value);
  return buffer;
}

// Stored numbers far outside any date or time are pinned, so the arithmetic stays sane.
long long wholeNumber(double value, double limit) {
  if (!std::isfinite(value)) return 0;
  return static_cast<long long>(roundHalfEven(std::fmax(-limit, std::fmin(limit, value))));
}

}  // namespace

// Adds up whole years, past leap days and the days of the current year. For "01/03/84" s is 3,
// giving 1095 + 0 + 59 + 1 + 1 = 1156, where the last 1 is that year's 29 February.
int parseDate(std::string_view text, std::string_view dateOrder) {
  DayMonthYear d = splitDate(text, dateOrder);
  int s = d.year == 0 ? 99 : d.year - 1;
  // After this s counts the years since 1981: 81 gives 0, 00 gives 19 and 80 gives 99.
  s = s >= 0 && s <= 79 ? s + 20 : s - 80;
  int leapDays = s > 0 ? s / 4 : 0;
  int leapToday = (s + 1) % 4 == 0 && d.month > 2 ? 1 : 0;
  return s * 365 + leapDays + daysBeforeMonth(d.month) + d.day + leapToday;
}

std::string formatDate(std::optional<double> dateNumber, const Settings& settings) {
  if (!dateNumber) return std::string(8, ' ');
  long long n = wholeNumber(*dateNumber, 500000);
  long long q = n / 365, r = n % 365;
  r -= q > 0 ? q / 4 : 0;
  // Taking off the leap days can leave no day in this year, so a year is borrowed. Day 1461 starts
  // as q = 4, r = 1, drops to r = 0 and becomes q = 3, r = 366, which is 31 December 1984.
  while (r < 1) {
    --q;
    r += (q + 1) % 4 == 0 ? 366 : 365;
  }
  int leap = (q + 1) % 4 == 0 ? 1 : 0;
  int month = 1;
  // The last month that starts on or before day r wins. In a leap year March starts on day 61, so
  // day 60 is 29 February.
  for (int m = 2; m <= 12; ++m)
    if (kDaysBeforeMonth[m - 1] + 1 + (m > 2 ? leap : 0) <= r) month = m;
  long long day = r - kDaysBeforeMonth[month - 1] - (month > 2 ? leap : 0);
  long long year = q <= 19 ? q + 81 : q - 19;
  // Brings 100 down to 00 for the year 2000 and keeps years before the span from going negative.
  year = ((year % 100) + 100) % 100;
  std::string separator = settings.dateSeparator == 2 ? "-" : "/";
  std::string dd = twoDigits(day), mm = twoDigits(month), yy = twoDigits(year);
  if (settings.dateOrder == "US") return mm + separator + dd + separator + yy;
  return dd + separator + mm + separator + yy;
}

int dateNumberOf(const CivilDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", date.day, date.month, ((date.year % 100) + 100) % 100);
  // The text is written day first, so it is parsed that way whatever date order the user has set.
  return parseDate(text, "UK");
}

int parseTime(std::string_view text) { return piece(text, 1) * 3600 + piece(text, 4) * 60 + piece(text, 7); }

std::string formatTime(std::optional<double> timeNumber) {
  if (!timeNumber) return std::string(8, ' ');
  // Hours do not wrap at 24: 90000 seconds give "25:00:00".
  long long t = wholeNumber(*timeNumber, 1e12);
  return twoDigits(t / 3600) + ":" + twoDigits(t % 3600 / 60) + ":" + twoDigits(t % 60);
}

std::string formatTime12(std::string_view text) { return timeText(piece(text, 1), piece(text, 4)); }

bool isValidDate(std::string_view text, std::string_view dateOrder) {
  DayMonthYear d = splitDate(text, dateOrder);
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) return false;
  if (d.month == 4 || d.month == 6 || d.month == 9 || d.month == 11) return d.day <= 30;
  // The year 00 counts as a leap year, which is right for 2000.
  if (d.month == 2) return d.day <= (d.year % 4 == 0 ? 29 : 28);
  return true;
}

bool isValidTime(std::string_view text) {
  int h = piece(text, 1), m = piece(text, 4), s = piece(text, 7);
  return h >= 0 && h < 24 && m >= 0 && m < 60 && s >= 0 && s < 60;
}

// Counts days from 1 January 1980, a Tuesday: that date gives count 0 and so weekday 2. The result
// runs from 1 for Monday to 7 for Sunday, with 8 wrapped round to 1.
int weekdayNumber(int day, int month, int twoDigitYear) {
  int offset = twoDigitYear < 80 ? twoDigitYear + 20 : twoDigitYear - 80;
  // Leap years among 80 .. offset + 79: every fourth, counted from 80 itself.
  int leapYears = offset > 0 ? (offset + 3) / 4 : 0;
  int leapToday = offset % 4 == 0 && month > 2 ? 1 : 0;
  long long count = offset * 365LL + leapYears + daysBeforeMonth(month) + day + leapToday - 1;
  int weekday = static_cast<int>(((count % 7) + 7) % 7) + 2;
  return weekday == 8 ? 1 : weekday;
}

int dayOfYear(int day, int month, int twoDigitYear) {
  int offset = twoDigitYear - 80;
  // The offset is negative for years below 80, but its remainder by 4 is still 0 in leap years: 00
  // gives -80.
  return daysBeforeMonth(month) + day + (offset % 4 == 0 && month > 2 ? 1 : 0);
}

std::string dayName(std::string_view systemDate) {
  static const std::array<std::string, 7> kNames = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                    "Friday", "Saturday", "Sunday"};
  // The system date has the month first, whatever the date order setting is.
  int weekday = weekdayNumber(piece(systemDate, 4), piece(systemDate, 1), lastTwo(systemDate));
  return kNames[weekday - 1];
}

std::string monthName(std::string_view systemDate) {
  int month = piece(systemDate, 1);
  return month >= 1 && month <= 12 ? monthName(month) : std::string();
}

StatusDateLine statusDateLine(const LocalDateTime& now, const std::string& dateOrder) {
  return {dateLineText(now.date, dateOrder), timeText(now.hour, now.minute)};
}

}  // namespace kl
