/*
 * Builds the date and time texts of row 1 and writes them in the default colour. The date is
 * centred; the time ends at column 79. paintDateAndTime leaves the time to paintTime, which can
 * also run alone, and both read the console's clock.
 */
#include "main/console/date_line.h"

#include <cstdio>

#include "main/console/system_state.h"

namespace kl {

std::string dateLineText(const CivilDate& d, const std::string& dateOrder) {
  std::string day = std::to_string(d.day);
  std::string weekday = weekdayName(weekdayOf(d));
  std::string month = monthName(d.month);
  if (dateOrder == "US") return "    " + weekday + " " + month + " " + day + " " + std::to_string(d.year) + "    ";
  char year[8];
  // Adding 100 before the last remainder keeps the result from 0 to 99 for negative years too;
  // 1996 gives 96, 2005 gives 05.
  std::snprintf(year, sizeof year, "%02d", ((d.year % 100) + 100) % 100);
  return "    " + weekday + " " + day + " " + month + " " + year + "    ";
}

std::string timeText(int hour, int minute) {
  // The hour is shown as a signed-number conversion: a leading blank, or "00" at midnight.
  std::string h = hour == 0 ? "00" : " " + std::to_string(hour > 12 ? hour - 12 : hour);
  char mm[4];
  std::snprintf(mm, sizeof mm, "%02d", minute);
  return " " + h + "." + mm + (hour >= 12 ? " pm" : " am");
}

void paintTime(SystemState& state) {
  LocalDateTime t = state.console.now();
  std::string text = timeText(t.hour, t.minute);
  // Nine characters start at column 71, ten at 70. Both begin with a blank, so going from 12.59 to
  // 1.00 leaves no digit behind.
  state.console.writeAt(1, 80 - static_cast<int>(text.size()), text, state.colours.defaultText);
}

void paintDateAndTime(SystemState& state) {
  LocalDateTime t = state.console.now();
  std::string date = dateLineText(t.date, state.settings.dateOrder);
  state.console.writeAt(1, (80 - static_cast<int>(date.size())) / 2, date, state.colours.defaultText);
  paintTime(state);
}

}  // namespace kl
