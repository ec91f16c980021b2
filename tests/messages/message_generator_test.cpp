/*
 * Checks the way from message source text to the finished message file. parseMessageSource turns
 * one source into a MessageBlockSource, assembleMessageFile places such blocks by offset, and the
 * klmsg program does the whole job from files on disk. The layout tests build their blocks by hand
 * with block(), so they do not depend on the parser. Bad input has to surface as a
 * MessageSourceError whose text names the source or block at fault.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/temp_directory.h"
#include "tools/klmsg/message_layout.h"
#include "tools/klmsg/message_source.h"

namespace kl {
namespace {

// Leaves fixedSize at its default, so a test that wants an exact size sets it afterwards.
MessageBlockSource block(std::string name, uint64_t offset, std::vector<std::string> lines) {
  MessageBlockSource b;
  b.name = std::move(name);
  b.offset = offset;
  b.lines = std::move(lines);
  return b;
}

TEST(MessageSource, ReadsHeadersAndTextsIntoCodePage437) {
  // The number that starts the name has to agree with the offset line, here 00040 and 40. The text
  // mixes CR LF and LF line ends, and both must be accepted.
  MessageBlockSource b = parseMessageSource("00040-sample.txt",
                                            "# A sample block.\n"
                                            "offset 40\r\n"
                                            "lines 6\n"
                                            "\n"
                                            "1 \"  then type \"KL\"\"\n"
                                            "  # comments may be indented\n"
                                            "3 pad 6 \"ab\"\n"
                                            "4 \"13¼ ═\"\n"
                                            "5 \"\"\"\n");
  EXPECT_EQ(b.offset, 40u);
  ASSERT_EQ(b.lines.size(), 6u);
  // Only the outermost quotes delimit the text, so quotes inside it need no escape.
  EXPECT_EQ(b.lines[0], "  then type \"KL\"");
  EXPECT_EQ(b.lines[1], "");
  EXPECT_EQ(b.lines[2], "ab    ");
  EXPECT_EQ(b.lines[3], "13\xAC \xCD");
  // Of the three quotes in the source the outer two delimit, which leaves the middle one as the
  // text.
  EXPECT_EQ(b.lines[4], "\"");
  EXPECT_EQ(b.lines[5], "");
}

TEST(MessageSource, WithoutFixedCountTheLastTextEndsTheBlock) {
  MessageBlockSource b = parseMessageSource("tail.txt", "offset 7\n2 \"x\"\n");
  EXPECT_EQ(b.lines, (std::vector<std::string>{"", "x"}));
}

struct BadSource {
  std::string text;
  std::string fragment;  // what the error must say, after the source's name
};

// googletest finds this by argument-dependent lookup and shows the fragment when a case fails.
void PrintTo(const BadSource& s, std::ostream* os) { *os << s.fragment; }

class BadMessageSource : public ::testing::TestWithParam<BadSource> {};

TEST_P(BadMessageSource, IsRefusedNamingTheSource) {
  try {
    parseMessageSource("00010-bad.txt", GetParam().text);
    // Reached only if nothing was thrown.
    FAIL() << "accepted";
  } catch (const MessageSourceError& e) {
    std::string what = e.what();
    // rfind from position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(what.rfind("00010-bad.txt", 0), 0u) << what;
    EXPECT_NE(what.find(GetParam().fragment), std::string::npos) << what;
  }
}

// The euro sign has no place in code page 437. The note sign has one, but it is 0x0D, the same
// byte as CR, so it is refused for another reason. In the last case the source's name,
// 00010-bad.txt, contradicts its offset line.
INSTANTIATE_TEST_SUITE_P(
    Sources, BadMessageSource,
    ::testing::Values(BadSource{"lines 2\n1 \"a\"\n", "no \"offset\""},
                      BadSource{"offset 10\nlines 2\n3 \"a\"\n", ":3: line 3 is beyond the block's 2 lines"},
                      BadSource{"offset 10\n2 \"a\"\n1 \"b\"\n", "line 1 comes after line 2"},
                      BadSource{"offset 10\n1 pad 3 \"abcd\"\n", "wider than pad 3"},
                      BadSource{"offset 10\n1 \"5 €\"\n", "code page 437 does not have"},
                      BadSource{"offset 10\n1 \"a♪b\"\n", "may not hold CR or LF"},
                      BadSource{"offset 10\n1 abc\n", "needs its text in double quotes"},
                      BadSource{"offset 10\n1 \"a\" b\n", "after the closing double quote"},
                      BadSource{"offset 10\n1 \"a\"\nlines 3\n", "must come before the first text line"},
                      BadSource{"offset 10\ncount 3\n", "unknown keyword \"count\""},
                      BadSource{"offset ten\n", "\"offset\" needs a whole number"},
                      BadSource{"offset 11\n", "names offset 00010 but the block says 11"}));

TEST(MessageLayout, PlacesBlocksAtTheirOffsetsAndFillsTheGapsWithLines) {
  std::string file = assembleMessageFile({block("late", 20, {"z"}), block("early", 3, {"ab", ""})});
  // The gap of 3 bytes before offset 3 becomes a blank and CR LF. "early" takes bytes 3 to 8,
  // which leaves 11 bytes up to offset 20: a blank and five CR LF pairs, 1 + 10. An odd gap needs
  // the blank because CR LF fills two bytes.
  EXPECT_EQ(file, std::string(" \r\n") + "ab\r\n\r\n" + " \r\n\r\n\r\n\r\n\r\n" + "z\r\n");
  // The room left is the next offset less the block's end, 20 - (3 + 6) = 11. The last block has
  // no follower and so no limit.
  EXPECT_EQ(layoutReport({block("late", 20, {"z"}), block("early", 3, {"ab", ""})}),
            "3  early: 2 lines, 6 bytes, 11 bytes left\n20  late: 1 lines, 3 bytes, no limit\n");
}

TEST(MessageLayout, ABlockThatRunsIntoTheNextFailsNamingIt) {
  // "abcdef" + CR LF is 8 bytes: from offset 2 it reaches byte 10, one past the next block.
  try {
    assembleMessageFile({block("next.txt", 9, {"x"}), block("long.txt", 2, {"abcdef"})});
    FAIL() << "accepted";
  } catch (const MessageSourceError& e) {
    EXPECT_STREQ(e.what(),
                 "block long.txt at offset 2 is 8 bytes long and runs 1 bytes past the start of block next.txt at "
                 "offset 9");
  }
  // One letter less gives 7 bytes, ending exactly where the next block starts at 9.
  EXPECT_NO_THROW(assembleMessageFile({block("next.txt", 9, {"x"}), block("fits.txt", 2, {"abcde"})}));
}

TEST(MessageLayout, AFixedSizeMustBeMetExactly) {
  // With CR LF the lines take 6 + 7 + 3 = 16 bytes; the longer last line below makes it 17.
  MessageBlockSource b = block("names.txt", 0, {"MONO", "COLOR", "-"});
  b.fixedSize = 16;
  EXPECT_EQ(assembleMessageFile({b}).size(), 16u);
  b.lines[2] = "--";
  EXPECT_THROW(assembleMessageFile({b}), MessageSourceError);
}

TEST(MessageLayout, TwoBlocksAtOneOffsetAreRefused) {
  EXPECT_THROW(assembleMessageFile({block("a", 5, {"x"}), block("b", 5, {"y"})}), MessageSourceError);
}

// The build step itself: the tool ends with a failure naming the block and leaves no file.
TEST(MessageTool, FailsNamingTheBlockThatOverflows) {
  testing::TempDirectory dir;
  dir.write("00000-first.txt", "offset 0\n1 \"this line is too long\"\n");
  dir.write("00010-second.txt", "offset 10\n1 \"x\"\n");
  std::string tool = std::string(std::getenv("KL_BUILD_DIR")) + "/bin/klmsg";
  // The output file comes first, then the sources. The error text goes to a file so that it can be
  // searched below.
  std::string command = tool + " " + dir.file("KL.MSG") + " " + dir.file("00000-first.txt") + " " +
                        dir.file("00010-second.txt") + " 2>" + dir.file("errors");
  int status = std::system(command.c_str());
  // std::system gives a wait status, not the exit code, so a tool ended by a signal does not pass
  // for exit code 1.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_NE(dir.read("errors").find("block 00000-first.txt at offset 0"), std::string::npos) << dir.read("errors");
  EXPECT_FALSE(dir.exists("KL.MSG"));

  dir.write("00000-first.txt", "offset 0\n1 \"short\"\n");
  EXPECT_EQ(std::system((tool + " " + dir.file("KL.MSG") + " " + dir.file("00000-first.txt") + " " +
                         dir.file("00010-second.txt"))
                            .c_str()),
            0);
  // "short" and its CR LF end at byte 7, and a 3-byte filler line leads up to offset 10.
  EXPECT_EQ(dir.read("KL.MSG"), "short\r\n \r\nx\r\n");
}

}  // namespace
}  // namespace kl
