/*
 * Checks how typed configuration settings map onto bytes in the common file KL.C0 and the
 * terminal's own KL.C1. A setting carries its file, offset and type, so tests write through one
 * path, typed or raw, and read back through the other. Range rules act on reading only: a bad
 * stored value is replaced in the answer but stays in the file.
 */
#include "main/shell/configuration.h"

#include <gtest/gtest.h>

#include "platform/bytes.h"
#include "tests/support/headless_system.h"

namespace kl {
namespace {

struct RangeCase {
  const char* field;
  IntegerSetting setting;
  int stored;
  int read;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.field << " " << c.stored; }

class RangeRules : public ::testing::TestWithParam<RangeCase> {};

// The stored value is read through its rule; the file keeps what it held.
TEST_P(RangeRules, OutOfRangeValuesReadAsTheRuleSays) {
  const RangeCase& c = GetParam();
  testing::HeadlessSystem h;
  std::string file = configFileName(h.state, c.setting.file);
  h.dir.write(file, std::string(kConfigFileLength, '\0'));
  // The raw bytes are written at the setting's offset without going through writeConfig, so a
  // value outside the range is sure to reach the file.
  writeSetting(h.files, file, c.setting.offset, integerBytes(c.stored));
  EXPECT_EQ(readConfig(h.state, c.setting), c.read);
  EXPECT_EQ(getInteger(h.dir.read(file), static_cast<size_t>(c.setting.offset)), c.stored);
}

// The replacement differs by field. A border style outside 1 to 3 reads as 1, while a printer port
// of 0 reads as 2. The colour scheme shows a value passing through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Fields, RangeRules,
    ::testing::Values(
        RangeCase{"border", config::borderStyle, 0, 1}, RangeCase{"border", config::borderStyle, 2, 2},
        RangeCase{"border", config::borderStyle, 3, 3}, RangeCase{"border", config::borderStyle, 4, 1},
        RangeCase{"border", config::borderStyle, 7, 1}, RangeCase{"border", config::borderStyle, -1, 1},
        RangeCase{"autodial", config::autoDialPort, 0, 1}, RangeCase{"autodial", config::autoDialPort, 2, 2},
        RangeCase{"autodial", config::autoDialPort, 3, 1}, RangeCase{"numbers", config::numberFormat, 2, 2},
        RangeCase{"numbers", config::numberFormat, 0, 1}, RangeCase{"separator", config::dateSeparator, 2, 2},
        RangeCase{"separator", config::dateSeparator, 5, 1}, RangeCase{"port", config::printerPort, 1, 1},
        RangeCase{"port", config::printerPort, 0, 2}, RangeCase{"port", config::printerPort, 2, 2},
        RangeCase{"scheme", config::colourScheme, 15, 15}));

TEST(Configuration, FieldsGoToTheirOwnFile) {
  testing::HeadlessSystem h;
  std::string common(kConfigFileLength, '\0');
  h.dir.write("KL.C0", common);
  h.dir.write("KL.C1", common);
  writeConfig(h.state, config::colourScheme, 4);
  writeConfig(h.state, config::vatRate(2), 5.0);
  writeConfig(h.state, config::paperName, "A4");
  // This number does not fit in 16 bits, so storing or reading it as a two-byte integer would be
  // noticed.
  writeConfig(h.state, config::backupSetNumber, 1'000'001);

  std::string terminal = h.dir.read("KL.C1");
  EXPECT_EQ(getInteger(terminal, 0), 4);
  // Text fills its whole field: "A4" and 19 blanks make 21 characters. Reading returns the padding
  // as well, so callers get the blanks too.
  EXPECT_EQ(terminal.substr(237, 21), "A4" + std::string(19, ' '));
  EXPECT_EQ(getLong(terminal, 269), 1'000'001);
  std::string commonAfter = h.dir.read("KL.C0");
  EXPECT_EQ(getDouble(commonAfter, 197), 5.0);
  EXPECT_EQ(getInteger(commonAfter, 0), 0) << "the colour scheme is the terminal's";

  EXPECT_EQ(readConfig(h.state, config::colourScheme), 4);
  EXPECT_EQ(readConfig(h.state, config::vatRate(2)), 5.0);
  EXPECT_EQ(readConfig(h.state, config::paperName), "A4" + std::string(19, ' '));
  EXPECT_EQ(readConfig(h.state, config::backupSetNumber), 1'000'001);
}

// A missing value counts as 0 and then goes through its range rule, which is why the border style
// comes out as 1 and the colour scheme as 0.
TEST(Configuration, MissingOrShortFilesReadAsZero) {
  testing::HeadlessSystem h;
  EXPECT_EQ(readConfig(h.state, config::colourScheme), 0);
  EXPECT_EQ(readConfig(h.state, config::borderStyle), 1);
  // The filler is not zero, so the rate of 0.0 cannot have come from these 100 bytes.
  h.dir.write("KL.C0", std::string(100, '\x05'));
  EXPECT_EQ(readConfig(h.state, config::vatRate(1)), 0.0);
  EXPECT_EQ(readConfig(h.state, config::dateSeparator), 1);
}

TEST(Configuration, TerminalFileStartsAsACopyOfTheCommonFile) {
  testing::HeadlessSystem h;
  std::string common;
  // Neighbouring bytes differ, so a copy that is shifted or cut short does not match.
  for (int k = 0; k < kConfigFileLength; ++k) common += static_cast<char>(k * 7);
  h.dir.write("KL.C0", common);
  ensureTerminalFile(h.state);
  EXPECT_EQ(h.dir.read("KL.C1"), common);

  // A terminal file that already exists is left alone, even one far shorter than a full
  // configuration file.
  h.dir.write("KL.C1", "own settings");
  ensureTerminalFile(h.state);
  EXPECT_EQ(h.dir.read("KL.C1"), "own settings");
}

}  // namespace
}  // namespace kl
