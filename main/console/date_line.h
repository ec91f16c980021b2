#pragma once
// Row 1: the date in the middle and the time at the right.
#include <string>

#include "platform/calendar.h"

namespace kl {

struct SystemState;

// "    Tuesday 5 March 96    " (UK) or "    Tuesday March 5 1996    " (US).
std::string dateLineText(const CivilDate& date, const std::string& dateOrder);
// " 00.05 am", "  1.30 pm": right-aligned so that it ends at column 79.
std::string timeText(int hour, int minute);

// Writes only the two texts: what row 1 holds beside them ("Terminal 1") stays.
void paintDateAndTime(SystemState& state);
// Only the time, as waiting loops repaint it.
void paintTime(SystemState& state);

}  // namespace kl
