/*
 * Checks the launcher's text handling without a console: picking the P= and D= values out of a
 * command line, and laying them out in the command file.
 */
#include "launcher/launcher.h"

#include <gtest/gtest.h>

#include "platform/bytes.h"

namespace kl {
namespace {

struct OptionCase {
  const char* line;
  const char* password;  // trimmed
  const char* dValue;
};

void PrintTo(const OptionCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class OptionScan : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionScan, FindsBothOptions) {
  const auto& c = GetParam();
  // Values come back in upper case, cut or blank-padded to the given width, so an absent option is
  // all blanks.
  EXPECT_EQ(scanOption(c.line, "P=", 20), padText(c.password, 20));
  EXPECT_EQ(scanOption(c.line, "D=", 8), padText(c.dValue, 8));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, OptionScan,
    ::testing::Values(OptionCase{"p=abc /d=wxyz", "ABC", "WXYZ"},  // lower case, blank before the slash
                      OptionCase{"P=abc/D=wxyz", "ABC", "WXYZ"},   // the slash ends the password
                      OptionCase{"", "", ""},
                      OptionCase{"D=12345678901 P=averyveryverylongpassword", "AVERYVERYVERYLONGPAS", "12345678"},
                      OptionCase{"XP=inside", "INSIDE", ""},  // matched inside a longer word
                      OptionCase{"P= abc", "", ""},           // a blank right after "=" ends the value
                      OptionCase{"/p=secret", "SECRET", ""}));

TEST(CommandFile, IsThirtyBytesWithTheFlagFirst) {
  std::string bytes = commandFileBytes("");
  // Two bytes of flag, 20 of password and 8 for the D= value; a wrong size stops the test before
  // the reads below.
  ASSERT_EQ(bytes.size(), 30u);
  EXPECT_EQ(getInteger(bytes, 0), 1);
  EXPECT_EQ(bytes.substr(2), std::string(28, ' '));
  EXPECT_EQ(commandFileBytes("P=abc D=x").substr(2, 20), padText("ABC", 20));
}

}  // namespace
}  // namespace kl
