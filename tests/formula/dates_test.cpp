/*
 * Checks the conversion of date texts to day numbers and back, with times as seconds of the day,
 * validation, weekdays and the status line. Day 1 is 1 January 1981 and day 36525 is 31 December
 * 2080, so a parsed two-digit year from 81 up belongs to the 1900s and a lower one to the 2000s.
 * The order text decides whether the day or the month comes first.
 */
#include "main/formula/dates.h"

#include <gtest/gtest.h>

namespace kl {
namespace {

// Separator 1 gives slashes and 2 gives dashes.
Settings settingsOf(const char* order, int separator = 1) {
  Settings s;
  s.dateOrder = order;
  s.dateSeparator = separator;
  return s;
}

TEST(DatesTest, ParsesTheEndsOfTheRangeAndLeapDays) {
  EXPECT_EQ(parseDate("01/01/81", "UK"), 1);
  // The hundred years from 1981 hold 25 leap days, so the last number is 100 * 365 + 25 = 36525.
  EXPECT_EQ(parseDate("31/12/80", "UK"), 36525);
  EXPECT_EQ(parseDate("12/31/80", "US"), 36525);
  EXPECT_EQ(parseDate("29/02/00", "UK"), parseDate("28/02/00", "UK") + 1);
  EXPECT_EQ(parseDate("01/03/00", "UK"), parseDate("29/02/00", "UK") + 1);
  EXPECT_EQ(parseDate("01/03/81", "UK"), parseDate("28/02/81", "UK") + 1);
  EXPECT_EQ(parseDate("01/01/82", "UK"), 366);
}

TEST(DatesTest, FormatsUnderOrderAndSeparator) {
  EXPECT_EQ(formatDate(1, settingsOf("UK")), "01/01/81");
  EXPECT_EQ(formatDate(36525, settingsOf("UK")), "31/12/80");
  EXPECT_EQ(formatDate(36525, settingsOf("US")), "12/31/80");
  EXPECT_EQ(formatDate(36525, settingsOf("UK", 2)), "31-12-80");
  EXPECT_EQ(formatDate(std::nullopt, settingsOf("UK")), "        ");
  // Out-of-range numbers still give a date text of the usual shape.
  EXPECT_EQ(formatDate(0, settingsOf("UK")).size(), 8u);
  EXPECT_EQ(formatDate(-5000, settingsOf("UK")).size(), 8u);
  // No integer type holds 1e300, and C++ leaves such a conversion undefined, so the number has to
  // be brought into range first.
  EXPECT_EQ(formatDate(1e300, settingsOf("UK")).size(), 8u);
}

TEST(DatesTest, FormatIsTheInverseOfParseOverTheWholeRange) {
  Settings uk = settingsOf("UK"), us = settingsOf("US");
  for (int n = 1; n <= 36525; ++n) {
    // ASSERT stops at the first bad day instead of reporting thousands of them.
    ASSERT_EQ(parseDate(formatDate(n, uk), "UK"), n);
    ASSERT_EQ(parseDate(formatDate(n, us), "US"), n);
  }
}

TEST(DatesTest, DateNumberOfACalendarDate) {
  EXPECT_EQ(dateNumberOf({1981, 1, 1}), 1);
  EXPECT_EQ(dateNumberOf({2080, 12, 31}), 36525);
  EXPECT_EQ(dateNumberOf({2000, 3, 1}), parseDate("01/03/00", "UK"));
}

TEST(DatesTest, TimesAndTheTwelveHourText) {
  // 12 * 3600 + 34 * 60 + 56 = 45296.
  EXPECT_EQ(formatTime(45296), "12:34:56");
  EXPECT_EQ(formatTime(0), "00:00:00");
  EXPECT_EQ(formatTime(std::nullopt), "        ");
  EXPECT_EQ(parseTime("12:34:56"), 45296);
  EXPECT_EQ(formatTime12("15:45:00"), "  3.45 pm");
  // Midnight keeps the hour 00 while noon is 12. The width varies too: this text has nine
  // characters, the one for noon ten.
  EXPECT_EQ(formatTime12("00:15:00"), " 00.15 am");
  EXPECT_EQ(formatTime12("12:00:00"), "  12.00 pm");
  EXPECT_EQ(formatTime12("11:59:00"), "  11.59 am");
}

TEST(DatesTest, Validation) {
  struct Case {
    const char* text;
    const char* order;
    bool valid;
  };
  const Case cases[] = {
      {"31/01/95", "UK", true},  {"31/04/95", "UK", false}, {"30/04/95", "UK", true},  {"29/02/96", "UK", true},
      {"29/02/95", "UK", false}, {"29/02/00", "UK", true},  {"00/01/95", "UK", false}, {"01/13/95", "UK", false},
      {"12/31/95", "US", true},  {"31/12/95", "US", false}, {"  /  /  ", "UK", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isValidDate(c.text, c.order), c.valid) << c.text;
  EXPECT_TRUE(isValidTime("23:59:59"));
  EXPECT_FALSE(isValidTime("24:00:00"));
  EXPECT_FALSE(isValidTime("12:60:00"));
  EXPECT_FALSE(isValidTime("12:00:60"));
  // This text has the usual eight characters, so its length alone cannot reject it.
  EXPECT_FALSE(isValidTime("-1:00:00"));
}

TEST(DatesTest, WeekdaysAndDayNumbers) {
  // Days count from Monday as 1 to Sunday as 7.
  EXPECT_EQ(weekdayNumber(1, 1, 80), 2);    // Tuesday
  EXPECT_EQ(weekdayNumber(1, 1, 81), 4);    // Thursday
  EXPECT_EQ(weekdayNumber(29, 2, 0), 2);    // Tuesday
  EXPECT_EQ(weekdayNumber(31, 12, 79), 7);  // 2079: Sunday
  EXPECT_EQ(weekdayNumber(31, 12, 80), 3);  // the year 80 counts as 1980 here
  EXPECT_EQ(dayOfYear(31, 12, 96), 366);
  EXPECT_EQ(dayOfYear(1, 3, 95), 60);
  // These texts have the month first: this one is 5 March, not 3 May.
  EXPECT_EQ(dayName("03-05-1996"), "Tuesday");
  EXPECT_EQ(dayName("01-01-00"), "Saturday");
  EXPECT_EQ(monthName("03-05-1996"), "March");
}

TEST(DatesTest, StatusDateLine) {
  LocalDateTime t;
  t.date = {1996, 3, 5};
  t.hour = 15;
  t.minute = 45;
  EXPECT_EQ(statusDateLine(t, "UK").date, "    Tuesday 5 March 96    ");
  // The US line writes the year in full, the UK line with two digits.
  EXPECT_EQ(statusDateLine(t, "US").date, "    Tuesday March 5 1996    ");
  EXPECT_EQ(statusDateLine(t, "UK").time, "  3.45 pm");
}

}  // namespace
}  // namespace kl
