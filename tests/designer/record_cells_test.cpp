// Values of initial records: what each written form stores, and back.
#include <gtest/gtest.h>

#include "platform/bytes.h"
#include "tools/kldesign/record_cells.h"

namespace kl::design {
namespace {

// One value in both forms: cell is what the source file says, stored the exact bytes of the
// record, and length the number of those bytes.
struct Value {
  const char* name;
  FieldType type;
  int length;
  const char* cell;
  std::string stored;
};

// Found by GoogleTest through the argument's type; a failure then names the value instead of
// listing the struct's raw bytes.
void PrintTo(const Value& v, std::ostream* os) { *os << v.name; }

class ValueTest : public ::testing::TestWithParam<Value> {};

TEST_P(ValueTest, StoresAndReadsBack) {
  const Value& v = GetParam();
  // A text block needs a line width besides its length: 15 bytes at width 5 are three lines. Other
  // types use their length for both.
  CellFormat format{v.type, v.length, v.type == FieldType::TextBlock ? 5 : v.length, 2};
  std::string error;
  EXPECT_EQ(storedValue(v.cell, format, error), v.stored) << error;
  // The text written back may differ from the original cell, as 07:30 may gain its seconds, but
  // storing it again must give the same bytes.
  EXPECT_EQ(storedValue(cellText(v.stored, format, true), format, error), v.stored) << cellText(v.stored, format, true);
}

// Dates count days with 1 January 1981 as 1: 29 February 1984 is 3 * 365 + 31 + 29 = 1155, and the
// end of 2080 is 100 * 365 + 25 leap days = 36525. Times count seconds, so 07:30 is 27000. A blank
// number is eight spaces, distinct from a stored 0. After "#" comes a raw number, after "#x" the
// raw bytes with the highest first, which is why they are stored in reverse. Quotes keep leading
// spaces and a leading "#" as text.
const Value kValues[] = {
    {"first_date", FieldType::Date, 8, "1981-01-01", doubleBytes(1)},
    {"leap_day", FieldType::Date, 8, "1984-02-29", doubleBytes(1155)},
    {"last_date", FieldType::Date, 8, "2080-12-31", doubleBytes(36525)},
    {"time", FieldType::Time, 8, "23:59:59", doubleBytes(86399)},
    {"time_without_seconds", FieldType::Time, 8, "07:30", doubleBytes(27000)},
    {"blank_number", FieldType::Integer, 8, "  ", std::string(8, ' ')},
    {"zero_is_not_blank", FieldType::Integer, 8, "0", doubleBytes(0)},
    {"negative", FieldType::FixedPoint, 8, "-12.50", doubleBytes(-12.5)},
    {"raw_number_in_a_date", FieldType::Date, 8, "#0.5", doubleBytes(0.5)},
    {"raw_bytes", FieldType::FloatingPoint, 8, "#x4142434445464748", "HGFEDCBA"},
    {"text_padded", FieldType::Text, 6, "ab", "ab    "},
    {"escapes", FieldType::Text, 6, "a\\|b\\\\\\x01", "a|b\\\x01 "},
    {"quoted_spaces", FieldType::Text, 6, "\"  x\"", "  x   "},
    {"looks_like_a_comment", FieldType::Text, 6, "\"#1\"", "#1    "},
    {"block_lines", FieldType::TextBlock, 15, "one\\ntwo", "one  two       "},
};

INSTANTIATE_TEST_SUITE_P(Cells, ValueTest, ::testing::ValuesIn(kValues));

// The cells sit just beyond what is allowed: the dates are one day before the first and one after
// the last, the time is one second past 23:59:59, and the text has seven letters for six places.
TEST(RecordCells, FaultyValuesAreRefused) {
  struct Case {
    FieldType type;
    const char* cell;
    const char* error;
  };
  for (const Case& c : std::vector<Case>{{FieldType::Integer, "1.5", "whole number"},
                                         {FieldType::Date, "1980-12-31", "YYYY-MM-DD"},
                                         {FieldType::Date, "2081-01-01", "YYYY-MM-DD"},
                                         {FieldType::Time, "24:00:00", "HH:MM:SS"},
                                         {FieldType::FixedPoint, "12,5", "must be a number"},
                                         {FieldType::Text, "abcdefg", "holds 6"},
                                         {FieldType::Text, "a\\nb", "only a TEXT BLOCK"},
                                         {FieldType::Text, "\"open", "closing double quote"},
                                         {FieldType::Text, "a\\q", "unknown escape"}}) {
    std::string error;
    // Types from Integer onward in the enumeration take 8 bytes, those before it 6 here, so the
    // order of FieldType matters. A refused value gives an empty string, which no accepted one
    // does, as those fill their length.
    EXPECT_EQ(storedValue(c.cell, CellFormat{c.type, c.type >= FieldType::Integer ? 8 : 6, 6, 2}, error), "");
    EXPECT_NE(error.find(c.error), std::string::npos) << c.cell << ": " << error;
  }
}

TEST(RecordCells, CellsSplitAtBarsOutsideQuotesAndEscapes) {
  // Splitting cuts and nothing more: spaces, quotes and backslashes stay in the pieces for
  // storedValue to interpret.
  EXPECT_EQ(splitCells("a | \"b | c\" | d\\|e"), (std::vector<std::string>{"a ", " \"b | c\" ", " d\\|e"}));
}

}  // namespace
}  // namespace kl::design
