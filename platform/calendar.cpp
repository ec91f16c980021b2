/*
 * Converts between dates, day numbers and milliseconds with integer arithmetic. Dates are counted
 * in 400-year eras of 146097 days and in years that begin in March, so a leap day is the last day
 * of its year; the millisecond conversions build on these day counts.
 */
#include "platform/calendar.h"

#include <array>

namespace kl {

int64_t daysFromCivil(const CivilDate& d) {
  // Howard Hinnant's days_from_civil.
  int64_t y = d.year - (d.month <= 2 ? 1 : 0);
  // Division truncates toward zero, so negative years are shifted first to round down: year -1
  // falls in era -1, with yoe 399.
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t mp = (d.month + 9) % 12;
  // March is month 0: 1 April has mp 1, giving 155 / 5 + 1 - 1 = 31, the days of March.
  int64_t doy = (153 * mp + 2) / 5 + d.day - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CivilDate civilFromDays(int64_t z) {
  z += 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = yoe + era * 400;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return CivilDate{static_cast<int>(y + (m <= 2 ? 1 : 0)), m, d};
}

int weekdayOf(const CivilDate& date) {
  int64_t days = daysFromCivil(date);  // 1970-01-01 was a Thursday
  // Day 0 gives 11 % 7 = 4, Thursday. The 11 is 4 plus a whole week, which keeps days before 1970
  // from going negative: day -1 gives 10 % 7 = 3.
  return static_cast<int>(((days % 7) + 11) % 7);
}

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

LocalDateTime localFromMilliseconds(int64_t ms) {
  // Rounds down, so that the rest is never negative: -1 ms is day -1 with 86399999 ms left,
  // 23:59:59.999.
  int64_t days = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
  int64_t rest = ms - days * 86400000;
  LocalDateTime t;
  t.date = civilFromDays(days);
  t.hour = static_cast<int>(rest / 3600000);
  t.minute = static_cast<int>(rest / 60000 % 60);
  t.second = static_cast<int>(rest / 1000 % 60);
  t.millisecond = static_cast<int>(rest % 1000);
  return t;
}

int64_t millisecondsFromLocal(const LocalDateTime& t) {
  return daysFromCivil(t.date) * 86400000 + t.hour * 3600000LL + t.minute * 60000LL + t.second * 1000LL + t.millisecond;
}

const std::string& weekdayName(int weekday) {
  static const std::array<std::string, 7> kNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                    "Thursday", "Friday", "Saturday"};
  return kNames[static_cast<size_t>(((weekday % 7) + 7) % 7)];
}

const std::string& monthName(int month) {
  static const std::array<std::string, 12> kNames = {"January",   "February", "March",    "April",
                                                     "May",       "June",     "July",     "August",
                                                     "September", "October",  "November", "December"};
  return kNames[static_cast<size_t>(((month - 1) % 12 + 12) % 12)];
}

}  // namespace kl
