// The configuration and printer files the build ships in the system directory.
#include <gtest/gtest.h>

#include "main/shell/configuration.h"
#include "platform/bytes.h"
#include "tests/support/headless_system.h"
#include "tests/support/shipped_files.h"

namespace kl {
namespace {

using testing::buildDirectory;
using testing::shippedFile;

TEST(ShippedFiles, TheCommonConfigurationHoldsTheDefaults) {
  testing::HeadlessSystem h;
  std::string common = shippedFile("KL.C0");
  ASSERT_EQ(common.size(), static_cast<size_t>(kConfigFileLength));
  // The shipped bytes are put in the test's own directory, so that readConfig is tried on the file
  // as it ships.
  h.dir.write("KL.C0", common);
  ensureTerminalFile(h.state);
  SystemState& s = h.state;
  EXPECT_EQ(readConfig(s, config::colourScheme), 2);
  EXPECT_EQ(readConfig(s, config::colourSchemeCopy), 2);
  EXPECT_EQ(readConfig(s, config::screenSaver), 1);
  EXPECT_EQ(readConfig(s, config::dateOrder), "UK");
  EXPECT_EQ(readConfig(s, config::numberFormat), 1);
  EXPECT_EQ(readConfig(s, config::dateSeparator), 1);
  // 17.5 has an exact binary form and can be compared for equality. The paper width of 8.27 has
  // none, which is why it is given a tolerance.
  EXPECT_EQ(readConfig(s, config::vatRate(1)), 17.5);
  for (int k = 2; k <= 5; ++k) EXPECT_GE(readConfig(s, config::vatRate(k)), 0.0);
  EXPECT_EQ(readConfig(s, config::printerType), 1);
  EXPECT_EQ(readConfig(s, config::printerPort), 1);
  EXPECT_EQ(readConfig(s, config::pageLength), 70);
  EXPECT_EQ(readConfig(s, config::bottomMargin), 3);
  EXPECT_EQ(readConfig(s, config::topMargin), 0);
  EXPECT_EQ(readConfig(s, config::paperFeed), 1);
  EXPECT_EQ(trimRight(readConfig(s, config::paperName)), "A4");
  EXPECT_NEAR(readConfig(s, config::paperWidth), 8.27, 1e-9);
  // This reads the bytes of the file directly instead of going through readConfig.
  EXPECT_EQ(getInteger(common, kBorderStyleOffset), 1) << "stored, not only read, as 1";
  EXPECT_EQ(readConfig(s, config::autoDialPort), 1);
  EXPECT_EQ(readConfig(s, config::resetFlag), 0);
  // Text settings come back padded with spaces to their full width, so a blank one is 20 spaces
  // and not an empty string.
  EXPECT_EQ(readConfig(s, config::resetLogin), std::string(20, ' '));
  EXPECT_EQ(readConfig(s, config::rememberedText(ConfigFile::Common)), std::string(8, ' '));
  EXPECT_EQ(trimRight(readConfig(s, config::printerName)), "Plain Text Printer");
  EXPECT_EQ(readConfig(s, config::userColour(1)), 14) << "scheme 2's field foreground";
  EXPECT_EQ(readConfig(s, config::userColour(17)), 0);
}

// Types count from 1 and each has a record of 1000 bytes: offset 59 of type 2 is at 1 * 1000 + 59
// = 1059. The padding is trimmed, so a code that is not set comes back as "".
std::string printerCode(const std::string& printers, int type, size_t offset, size_t width) {
  return trimRight(printers.substr(static_cast<size_t>(type - 1) * 1000 + offset, width));
}

TEST(ShippedFiles, TenPrinterTypesWithTheirControlCodes) {
  std::string printers = shippedFile("KL.PRS");
  ASSERT_EQ(printers.size(), 10000u);
  // The first 19 bytes of a record are its name, and each of the ten types must have one.
  for (int type = 1; type <= 10; ++type) EXPECT_NE(printerCode(printers, type, 0, 19), "") << "type " << type;
  EXPECT_EQ(printerCode(printers, 1, 19, 10), "") << "the plain printer sends no codes";
  for (int type : {7, 8, 9}) {
    EXPECT_EQ(printerCode(printers, type, 59, 10), "\x1b&l") << "PCL page length, type " << type;
    EXPECT_EQ(printerCode(printers, type, 124, 10), "\x1b(s3B");
  }
  // The literal is in two parts because \x takes in every hexadecimal digit that follows it: in
  // "\x1bC" the C would become part of the escape.
  EXPECT_EQ(printerCode(printers, 2, 59, 10),
            "\x1b"
            "C")
      << "ESC/P page length in lines";
  EXPECT_EQ(printerCode(printers, 2, 124, 10),
            "\x1b"
            "E");
  EXPECT_EQ(printerCode(printers, 2, 194, 10), "\x1b-1");
  EXPECT_EQ(printerCode(printers, 2, 980, 10),
            "\x1b"
            "2");
  // Offset 990 with its width of 10 ends exactly at 1000, so this is the last field of the record.
  EXPECT_EQ(printerCode(printers, 2, 990, 10),
            "\x1b"
            "0");
  EXPECT_EQ(printerCode(printers, 10, 39, 10), "\x1bx0") << "type 10 starts with NLQ off";
}

TEST(ShippedFiles, ATableValueThatDoesNotFitFailsAndNamesItsLine) {
  testing::TempDirectory dir;
  // The field holds 4 characters and "toolong" has 7. The value stands on the fourth line of the
  // table, the line the message must give.
  dir.write("bad.table", "record-length 10\nfield name 0 text 4\nrecord\nname \"toolong\"\n");
  dir.write("good.table",
            "record-length 6\nfill zero\nfield n 0 integer\nfield t 2 text 3\nrecord\nn -2\nt \"\\eA\"\n");
  // The test runs the real tool from the build directory, so kltable has to be built before this
  // test runs.
  std::string tool = buildDirectory() + "/bin/kltable";
  std::string bad = tool + " " + dir.file("bad.table") + " " + dir.file("bad.out") + " 2>" + dir.file("err");
  EXPECT_NE(std::system(bad.c_str()), 0);
  EXPECT_NE(dir.read("err").find("bad.table:4: text longer than its field"), std::string::npos) << dir.read("err");
  // A table that is refused must leave no output file, not even a partial one.
  EXPECT_FALSE(dir.exists("bad.out"));

  std::string good = tool + " " + dir.file("good.table") + " " + dir.file("good.out");
  ASSERT_EQ(std::system(good.c_str()), 0);
  // -2 is stored low byte first as FE FF. Escape and "A" follow, and a space pads the text to its
  // 3 bytes. Byte 5 belongs to no field and gets the zero fill. The zero is added separately,
  // after the 5 bytes counted in the literal.
  EXPECT_EQ(dir.read("good.out"), std::string("\xfe\xff\x1b"
                                              "A ",
                                              5) +
                                      '\0');
}

}  // namespace
}  // namespace kl
