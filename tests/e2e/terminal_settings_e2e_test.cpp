// "Configure terminal" of the sample application in a real terminal: a new colour scheme,
// date order and number format are in force at once, on the menu and in a form, and
// after a restart.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "tests/support/shipped_files.h"
#include "tests/support/temp_directory.h"
#include "tests/support/tmux_session.h"

namespace kl {
namespace {

// Row 1 of a screen captured with its colours.
std::string firstRow(const std::string& screen) { return screen.substr(0, screen.find('\n')); }

// Matches a date such as "Thursday 12 June 25 ". The blank after the two year digits keeps a
// four-digit year from matching.
const std::regex kUkDate(R"([A-Z][a-z]+day \d{1,2} [A-Z][a-z]+ \d\d )");
// Matches a date such as "Thursday June 12 2025 ". The month comes before the day and the year has
// four digits, so text in one order does not pass for the other.
const std::regex kUsDate(R"([A-Z][a-z]+day [A-Z][a-z]+ \d{1,2} \d{4} )");

// Waits until row 1 shows the background escape (blue 44, black 40).
bool waitForBackground(testing::TmuxSession& term, const std::string& escape) {
  // Row 1 alone is searched, so the same colour elsewhere on the screen does not count. The 100
  // tries, 50 ms apart, allow at least five seconds for the repaint.
  for (int k = 0; k < 100; ++k) {
    if (firstRow(term.captureWithColours()).find(escape) != std::string::npos) return true;
    usleep(50'000);
  }
  return false;
}

// The last order of the sample data in the entry screen, as shown and with its colours.
struct Screen {
  std::string text, coloured;
};
// Starts and ends on the main menu, so it can be called before and after the settings change. F4
// steps back from the new record to the last one, and the wait for 305 of 305 ties the test to the
// number of orders in the sample. The checks are EXPECT because ASSERT cannot be used in a
// function that returns a value.
Screen lastOrder(testing::TmuxSession& term) {
  term.sendKeys("3", true);
  EXPECT_TRUE(term.waitFor("New Record")) << term.capture();
  term.sendKeys("F4");
  EXPECT_TRUE(term.waitFor("Record 305 of 305")) << term.capture();
  // Both captures are taken before Escape, while the order is still on the screen.
  Screen screen{term.capture(), term.captureWithColours()};
  term.sendKeys("Escape");
  EXPECT_TRUE(term.waitFor("8   Configure terminal")) << term.capture();
  return screen;
}

// Returns void because ASSERT_TRUE requires it. A failure here ends this function and is recorded
// for the calling test.
void startSample(testing::TmuxSession& term) {
  ASSERT_TRUE(term.waitFor("Harbour Supplies Ltd", 15000)) << term.capture();
  ASSERT_TRUE(term.waitFor("8   Configure terminal")) << term.capture();
}

TEST(TerminalSettingsE2e, ASchemeAndADateOrderTakeEffectAtOnceAndSurviveARestart) {
  testing::TempDirectory dir;
  testing::copyBuiltSample(dir.path());

  {
    // The session lives in its own block, so it is destroyed before the second one starts the
    // program again in the same directory.
    testing::TmuxSession term("KLP=harbour ./KL", dir.path());
    startSample(term);
    EXPECT_TRUE(waitForBackground(term, "[44m")) << "the shipped scheme 2 is blue";
    std::string row = term.capture();
    EXPECT_TRUE(std::regex_search(row, kUkDate)) << row;
    Screen order = lastOrder(term);
    // The date and the amount are taken here in the shipped formats. The same order must later
    // read 06/12/25 and 1.032,53, which shows that the display changed and not the record.
    EXPECT_NE(order.text.find("Date 12/06/25"), std::string::npos) << order.text;
    EXPECT_NE(order.text.find("1,032.53"), std::string::npos) << order.text;

    term.sendKeys("8", true);
    ASSERT_TRUE(term.waitFor("CURRENT SETTINGS")) << term.capture();
    term.sendKeys("3", true);
    ASSERT_TRUE(term.waitFor("15.  User Defined")) << term.capture();
    // Scheme 4 is chosen by its number and Enter, and row 1 has to turn black without leaving the
    // settings.
    term.sendKeys("4", true);
    term.sendKeys("Enter");
    EXPECT_TRUE(waitForBackground(term, "[40m")) << "scheme 4 is black at once";
    ASSERT_TRUE(term.waitForGone("15.  User Defined")) << term.capture();

    term.sendKeys("5", true);
    ASSERT_TRUE(term.waitFor("1   Date Format     Day/Month/Year")) << term.capture();
    // Enter alone acts on item 1, the date format, and moves it from Day/Month/Year to
    // Month/Day/Year.
    term.sendKeys("Enter");
    ASSERT_TRUE(term.waitFor("1   Date Format     Month/Day/Year")) << term.capture();
    row = term.capture();
    EXPECT_TRUE(std::regex_search(row, kUsDate)) << "the date line at once: " << row;
    // The number format is item 2, so its number is typed before Enter changes it.
    term.sendKeys("2", true);
    term.sendKeys("Enter");
    ASSERT_TRUE(term.waitFor("2   Number Format   1.234,56")) << term.capture();
    // The first Escape goes back to the settings box, which must already show the new date order,
    // and the second goes back to the menu.
    term.sendKeys("Escape");
    ASSERT_TRUE(term.waitFor("Date Format Month/Day/Year")) << "the settings box: " << term.capture();
    term.sendKeys("Escape");
    ASSERT_TRUE(term.waitForGone("CURRENT SETTINGS")) << term.capture();
    ASSERT_TRUE(term.waitFor("8   Configure terminal")) << term.capture();

    // Scheme 4: the screen black, the title bar on green.
    std::string menu = term.captureWithColours();
    // Blue must be gone from row 1 as well as black being there, so a row painted partly in the
    // old scheme fails.
    EXPECT_EQ(firstRow(menu).find("[44m"), std::string::npos) << menu;
    EXPECT_NE(firstRow(menu).find("[40m"), std::string::npos) << menu;
    EXPECT_NE(menu.find("[42m"), std::string::npos) << "the menu is painted in the new scheme";
    EXPECT_TRUE(std::regex_search(term.capture(), kUsDate)) << term.capture();
    order = lastOrder(term);
    EXPECT_NE(order.text.find("Date 06/12/25"), std::string::npos) << "the form in the new date order: " << order.text;
    EXPECT_NE(order.text.find("1.032,53"), std::string::npos) << "and number format: " << order.text;
    EXPECT_NE(firstRow(order.coloured).find("[40m"), std::string::npos) << "and colours: " << order.coloured;
    term.sendKeys("Escape");
    ASSERT_TRUE(term.waitFor("Finished (y/n)")) << term.capture();
    // The program is left through its own question, and the wait for the closing message comes
    // before the block ends the session.
    term.sendKeys("y", true);
    ASSERT_TRUE(term.waitFor("Thank you for using")) << term.capture();
  }

  testing::TmuxSession again("KLP=harbour ./KL", dir.path());
  // Nothing is set in this run, so the colours and the date order seen here come from what the
  // first run left in the directory.
  startSample(again);
  EXPECT_TRUE(waitForBackground(again, "[40m")) << "the scheme survives the restart";
  EXPECT_TRUE(std::regex_search(again.capture(), kUsDate)) << again.capture();
}

}  // namespace
}  // namespace kl
