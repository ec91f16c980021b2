#pragma once
// Date numbers (1 = 1 January 1981 .. 36525 = 31 December 2080) and time numbers
// (seconds since midnight), and their texts under the date order and separator.
#include <optional>
#include <string>
#include <string_view>

#include "main/console/system_state.h"
#include "platform/calendar.h"

namespace kl {

// Characters 1-2, 4-5 and the last two of dd/mm/yy (mm/dd/yy in "US" order); the
// caller validates first.
int parseDate(std::string_view text, std::string_view dateOrder);
// dd/mm/yy or mm/dd/yy with the separator of the settings; 8 blanks for a blank value.
std::string formatDate(std::optional<double> dateNumber, const Settings& settings);
// The date number of a calendar date (two-digit year, as the system always took it).
int dateNumberOf(const CivilDate& date);

int parseTime(std::string_view text);                      // hh:mm:ss
std::string formatTime(std::optional<double> timeNumber);  // hh:mm:ss; 8 blanks when blank
std::string formatTime12(std::string_view text);           // hh:mm:ss to "  3.45 pm"

bool isValidDate(std::string_view text, std::string_view dateOrder);
bool isValidTime(std::string_view text);

// 1 = Monday .. 7 = Sunday, and 1..366, from a day, month and two-digit year.
int weekdayNumber(int day, int month, int twoDigitYear);
int dayOfYear(int day, int month, int twoDigitYear);

// From the system date text mm-dd-yyyy (or mm-dd-yy).
std::string dayName(std::string_view systemDate);
std::string monthName(std::string_view systemDate);

// The texts of screen row 1: the centred date and the right-aligned 12-hour time.
struct StatusDateLine {
  std::string date;
  std::string time;
};
StatusDateLine statusDateLine(const LocalDateTime& now, const std::string& dateOrder);

}  // namespace kl
