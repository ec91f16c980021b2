#include "main/report/output_viewer.h"

#include <gtest/gtest.h>

#include "tests/report/report_fixture.h"
#include "tests/support/shipped_files.h"

namespace kl {
namespace {

// Four digits keep the text at nine characters, the columns 1 to 9 that the tests compare. The
// buffer just holds "line ", ten digits and the closing null.
std::string numbered(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "line %04d", n);
  return text;
}

class OutputViewerTest : public ::testing::Test, public testing::ReportFixture {
 protected:
  OutputViewerTest() { sys.dir.write("KL.MSG", testing::shippedFile("KL.MSG")); }

  // Lines "line 0001" ... ; the line numbered special gets the text instead.
  void writeLines(int count, int special = 0, const std::string& text = "") {
    std::string bytes;
    // Counting starts at 1, so the default special of 0 matches no line.
    for (int i = 1; i <= count; ++i) bytes += (i == special ? text : numbered(i)) + "\r\n";
    sys.dir.write("OUT.R1", bytes);
  }
  // The added Esc is what lets showOutputFile return. The check that the script is used up catches
  // a viewer that closed early and left keys unread.
  void view(const std::string& keys) {
    sys.terminal.type(keys + "{Esc}");
    showOutputFile(sys.state, "OUT.R1");
    EXPECT_TRUE(sys.terminal.scriptDone());
  }
  std::string repeat(const std::string& key, int times) {
    std::string keys;
    for (int i = 0; i < times; ++i) keys += key;
    return keys;
  }
};

TEST_F(OutputViewerTest, ShowsTheKeysAndTwentyTwoLines) {
  writeLines(30);
  view("");
  EXPECT_EQ(sys.text(2, 34, 73), "F3=Search  F5=Again  F10=Print  Esc=Exit");
  EXPECT_EQ(sys.text(3, 1, 9), "line 0001");
  // Rows 3 to 24 are the 22 lines of the window.
  EXPECT_EQ(sys.text(24, 1, 9), "line 0022");
}

// 1,200 lines are three chunks; paging across their boundaries shows every line in turn.
TEST_F(OutputViewerTest, PagingCrossesChunksWithoutAGap) {
  writeLines(1200);
  // A page moves 21 lines, keeping one line in view: 1 + 23 * 21 = 484. Likewise 48 pages reach
  // 1009, and two pages and one line back give 966.
  view(repeat("{PgDn}", 23));
  EXPECT_EQ(sys.text(3, 1, 9), numbered(484));
  EXPECT_EQ(sys.text(24, 1, 9), numbered(505)) << "the window spans chunks 1 and 2";
  view(repeat("{PgDn}", 23) + repeat("{Down}", 30) + repeat("{Up}", 3));
  EXPECT_EQ(sys.text(3, 1, 9), numbered(511));
  view(repeat("{PgDn}", 48) + repeat("{PgUp}", 2) + "{Up}");
  EXPECT_EQ(sys.text(3, 1, 9), numbered(966)) << "back from chunk 3 into chunk 2";
  EXPECT_EQ(sys.text(24, 1, 9), numbered(987));
  view(repeat("{PgDn}", 60) + "{Down}");
  EXPECT_EQ(sys.text(3, 1, 9), numbered(1179)) << "the last page ends with the last line";
  EXPECT_EQ(sys.text(24, 1, 9), numbered(1200));
  view(repeat("{PgDn}", 60) + "{Home}");
  EXPECT_EQ(sys.text(3, 1, 9), numbered(1));
}

TEST_F(OutputViewerTest, ASearchFindsTextInTheSecondChunk) {
  writeLines(1200, 777, "an order for a Brass Hinge");
  view("{F3}{wait 200}brass hinge{Enter}");
  EXPECT_EQ(sys.text(3, 1, 26), "an order for a Brass Hinge") << "the found line at the top";
  // The search ignores case, and only the match is coloured: "Brass" begins in column 16, so
  // column 15 keeps the ordinary colour.
  EXPECT_EQ(sys.console().readAttributeAt(3, 16), sys.state.colours.highlightBar);
  EXPECT_EQ(sys.console().readAttributeAt(3, 15), sys.state.colours.defaultText);

  int64_t before = sys.console().milliseconds();
  view("{F3}{wait 200}brass hinge{Enter}{F5}");
  EXPECT_EQ(sys.terminal.beeps().size(), 1u) << "no second match";
  // The 200 ms wait in the typed keys and the 2000 ms of the notice.
  EXPECT_GE(sys.console().milliseconds() - before, 2200) << "the notice stays 2 seconds";
  EXPECT_EQ(sys.text(3, 1, 26), "an order for a Brass Hinge") << "the window stays";
}

// The found line as high up as the end of the file allows, the columns moved in steps of 60.
TEST_F(OutputViewerTest, ASearchMovesTheWindowToWhatItFound) {
  writeLines(40, 30, std::string(100, '.') + "TOTAL");
  view("{F3}{wait 200}total{Enter}");
  EXPECT_EQ(sys.text(14, 1, 45), std::string(40, '.') + "TOTAL") << "lines 19 to 40 from column 61";
  EXPECT_EQ(sys.console().readAttributeAt(14, 41), sys.state.colours.highlightBar);
}

TEST_F(OutputViewerTest, ALongLineIsReadWithRight) {
  writeLines(30, 2, std::string(80, '-') + "the end of it");
  // The longest line has 80 + 13 = 93 characters, so 13 steps to the right bring its end to column
  // 80 and further steps change nothing.
  view(repeat("{Right}", 13));
  EXPECT_EQ(sys.text(4, 68, 80), "the end of it");
  view(repeat("{Right}", 20));
  EXPECT_EQ(sys.text(4, 68, 80), "the end of it") << "no further than the longest line";
  view(repeat("{Right}", 5) + repeat("{Left}", 2));
  EXPECT_EQ(sys.text(3, 1, 6), "e 0001") << "three columns to the right";
  view("{Down}" + repeat("{Right}", 5) + "{Home}");
  EXPECT_EQ(sys.text(4, 1, 9), numbered(3)) << "Home goes to the first column first";
}

TEST_F(OutputViewerTest, F10PrintsTheFileAsItStands) {
  usePrinter({.type = 7, .pageLength = 60});
  sys.dir.write("OUT.R1", "\r\nfirst page\r\n\f" + std::string(80, '.') + "\r\n\r\nsecond page\r\n");
  view("{F10}");
  // The line of 80 dots after the form feed is left out of what is printed; the rest goes out
  // unchanged between the printer's opening and closing codes. The literal is split before E
  // because E is a hexadecimal digit and would be read as part of the escape.
  EXPECT_EQ(printed(),
            "\x1b"
            "E\x1b(10U\x1b&l60P\x1b(s10H\x1b&l6D"
            "\r\nfirst page\r\n\f\r\nsecond page\r\n\x1b"
            "E");
  EXPECT_EQ(sys.text(4, 1, 10), "first page") << "the viewer is back";
}

TEST_F(OutputViewerTest, AMissingFileShowsNothing) {
  // The keys must be accepted even with no lines to move through or search, and view() checks that
  // they were all used.
  view("{Down}{PgDn}{F3}{wait 200}x{Enter}");
  EXPECT_EQ(sys.text(3, 1, 80), std::string(80, ' '));
}

}  // namespace
}  // namespace kl
