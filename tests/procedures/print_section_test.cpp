/*
 * Checks how a range of layout lines becomes report lines when values are laid over the columns
 * that placements name. A test fills the layout, the placements and a map of typed values, then
 * calls print(), which passes a lookup into that map to printSectionLines and collects the lines
 * it delivers. Values are matched to the layout by position and not by the text between the
 * brackets. The cases cover formatting, trimming, overlapping placements, text blocks, underline
 * codes and damaged records.
 */
#include "main/procedures/print_section.h"

#include <gtest/gtest.h>

#include <map>

#include "main/console/system_state.h"
#include "main/formula/dates.h"
#include "main/storage/field_values.h"

namespace kl {
namespace {

// Lines and columns count from 1. The data width is the width times the height, so a block 12 wide
// and 3 high holds 36 characters. Trim and decimals are stored as text, as the record keeps them.
PlacementRecord placement(std::string name, int line, int column, int width, std::string type = "TEXT", int height = 1,
                          bool trim = false, std::string decimals = "") {
  PlacementRecord p;
  p.name = std::move(name);
  p.line = line;
  p.column = column;
  p.displayWidth = width;
  p.dataWidth = width * height;
  p.height = height;
  p.typeName = std::move(type);
  p.trim = trim ? "Yes" : "No";
  p.decimals = std::move(decimals);
  return p;
}

class PrintSectionTest : public ::testing::Test {
 protected:
  // Both bounds count from 1 and are included: print(2, 5) leaves out the first layout line and
  // prints the next four.
  std::vector<ReportLine> print(int first, int last, UnderlineCodes underline = {}) {
    PrintValueLookup lookup = [this](std::string_view name) -> std::optional<PrintValue> {
      // The map is read at the time of the call, so a test can change or erase a value and print
      // again. A name that is not found gives no value at all, which differs from an empty one.
      auto found = values.find(std::string(name));
      if (found == values.end()) return std::nullopt;
      return PrintValue{found->second.first, found->second.second};
    };
    std::vector<ReportLine> lines;
    printSectionLines({&layout, &placements, first, last}, lookup, settings, underline, [&](const ReportLine& line) {
      lines.push_back(line);
      return true;
    });
    return lines;
  }
  std::vector<std::string> texts(const std::vector<ReportLine>& lines) {
    std::vector<std::string> out;
    for (const ReportLine& l : lines) out.push_back(l.text);
    return out;
  }
  void number(const std::string& name, const std::string& type, double value) {
    values[name] = {type, numberValue(value)};
  }

  std::vector<std::string> layout;
  std::vector<PlacementRecord> placements;
  std::map<std::string, std::pair<std::string, std::string>> values;  // by name: the type and the value
  Settings settings;
};

TEST_F(PrintSectionTest, ValuesAreFormattedByTheirType) {
  layout = {"|     |        |        |        |    |"};
  // The widths are chosen to show the limits: 1234 with its separator fills its five columns
  // exactly, 12.5 gets two decimals and is set to the right in eight, and "Harbour" is cut to its
  // four columns.
  placements = {placement("N", 1, 2, 5, "INTEGER"), placement("F", 1, 8, 8, "FIXED POINT", 1, false, " 2"),
                placement("D", 1, 17, 8, "DATE"), placement("T", 1, 26, 8, "TIME"), placement("S", 1, 35, 4)};
  number("N", "INTEGER", 1234);
  number("F", "FIXED POINT", 12.5);
  number("D", "DATE", dateNumberOf({1996, 3, 5}));
  // 3600 + 120 + 3 seconds are one hour, two minutes and three seconds.
  number("T", "TIME", 3600 + 120 + 3);
  values["S"] = {"TEXT", "Harbour"};
  EXPECT_EQ(texts(print(1, 1)), std::vector<std::string>{"|1,234|   12.50|05/03/96|01:02:03|Harb|"});
  values.erase("S");
  EXPECT_EQ(texts(print(1, 1)), std::vector<std::string>{"|1,234|   12.50|05/03/96|01:02:03|    |"})
      << "a name the run does not know prints blanks";
}

// A trimmed value replaces its full width and the text behind it moves left: "[P ]" takes four
// columns, "3" takes one, and " of the list" follows directly.
TEST_F(PrintSectionTest, TrimmedValuesCloseUpTheLine) {
  layout = {"Page [P ] of the list", "[COUNT] customers"};
  placements = {placement("Page Number", 1, 6, 4, "INTEGER", 1, true),
                placement("COUNTED", 2, 1, 7, "INTEGER", 1, true)};
  number("Page Number", "INTEGER", 3);
  number("COUNTED", "INTEGER", 12);
  EXPECT_EQ(texts(print(1, 2)), (std::vector<std::string>{"Page 3 of the list", "12 customers"}));
}

TEST_F(PrintSectionTest, OnTheSameColumnsThePlacementEarlierInTheFileWins) {
  layout = {"[      ]"};
  placements = {placement("FIRST", 1, 2, 6), placement("SECOND", 1, 2, 6)};
  values["FIRST"] = {"TEXT", "first"};
  values["SECOND"] = {"TEXT", "second"};
  EXPECT_EQ(texts(print(1, 1)), std::vector<std::string>{"[first ]"});
}

// At width 12 the note wraps into "Call before " and "delivery", so the third block line has
// nothing to show and is left out. With an empty note the first block line goes as well, together
// with its fixed text "Note:".
TEST_F(PrintSectionTest, ATrimmedTextBlockWithAShortTextPrintsFewerLines) {
  layout = {".NOTE", "Note: ............|", "      ............|", "      ............|", "end of note"};
  placements = {placement("NOTES", 2, 7, 12, "TEXT BLOCK", 3, true)};
  values["NOTES"] = {"TEXT BLOCK", "Call before delivery"};
  EXPECT_EQ(texts(print(2, 5)),
            (std::vector<std::string>{"Note: Call before |", "      delivery    |", "end of note"}));

  placements[0].trim = "No";
  EXPECT_EQ(print(2, 5).size(), 4u) << "untrimmed, every line prints";
  placements[0].trim = "Yes";
  values["NOTES"] = {"TEXT BLOCK", ""};
  EXPECT_EQ(texts(print(2, 5)), std::vector<std::string>{"end of note"}) << "an empty block prints no line";
}

TEST_F(PrintSectionTest, UnderlineModeMarksTheValuesForThePrinter) {
  layout = {"Name: [        ] Town: [      ]"};
  placements = {placement("NAME", 1, 7, 10), placement("TOWN", 1, 24, 8)};
  // The literal is split because a hex escape takes in every hex digit that follows, and the A of
  // "Ames" is one.
  values["NAME"] = {"TEXT",
                    " J\xff"
                    "Ames"};
  values["TOWN"] = {"TEXT", ""};
  std::vector<ReportLine> lines = print(1, 1, {.on = true, .start = "<", .end = ">"});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text,
            "Name:  J\xff"
            "Ames    Town:         ");
  // The codes enclose the value from its first to its last non-blank character, leaving the
  // leading space and the padding outside. Character 255 stays as it is in the plain text but
  // becomes a space for the printer.
  EXPECT_EQ(lines[0].printerText, "Name:  <J Ames>    Town:         ") << "blank values get no codes";
}

TEST_F(PrintSectionTest, DamagedPlacementsPrintNoValueAndNoHugeLines) {
  layout = {"abc"};
  // Column 0 lies before the first column and a width of -3 covers nothing, so neither X nor Y may
  // show. The block is 32000 wide and high, yet just the one line asked for comes out, at 32000
  // characters.
  placements = {placement("X", 1, 0, 5), placement("Y", 1, 2, -3), placement("B", 1, 1, 32000, "TEXT BLOCK", 32000)};
  values["X"] = values["Y"] = {"TEXT", "value"};
  values["B"] = {"TEXT BLOCK", "word"};
  std::vector<ReportLine> lines = print(1, 1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text.substr(0, 5), "word ");
  EXPECT_EQ(lines[0].text.size(), 32000u);
}

}  // namespace
}  // namespace kl
