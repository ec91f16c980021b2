#pragma once
// Civil calendar arithmetic (proleptic Gregorian) and the English day and month names.
#include <cstdint>
#include <string>

namespace kl {

struct CivilDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
};

struct LocalDateTime {
  CivilDate date;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// Days since 1 January 1970 (negative before it).
int64_t daysFromCivil(const CivilDate& date);
CivilDate civilFromDays(int64_t days);
// 0 = Sunday .. 6 = Saturday.
int weekdayOf(const CivilDate& date);
int daysInMonth(int year, int month);
bool isLeapYear(int year);

// Milliseconds since 1970-01-01 00:00 of the local clock, to a date and time and back.
LocalDateTime localFromMilliseconds(int64_t localMs);
int64_t millisecondsFromLocal(const LocalDateTime& t);

const std::string& weekdayName(int weekday);  // "Sunday" .. "Saturday"
const std::string& monthName(int month);      // "January" .. "December"

}  // namespace kl
