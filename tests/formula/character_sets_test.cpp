/*
 * Checks the quote, operator and delimiter sets made from five message lines, from empty lines,
 * and from the message file in the built sample directory.
 */
#include "main/formula/character_sets.h"

#include <gtest/gtest.h>

#include "main/console/message_file.h"
#include "platform/posix_file_system.h"
#include "tests/support/shipped_files.h"

namespace kl {
namespace {

TEST(CharacterSetsTest, LinesThreeToFiveWithTheProgramsAdditions) {
  FormulaCharacterSets sets = formulaCharacterSets({":", "KL.MSG", "'", "+-*/^=<>\\", " +-*/^=<>(),\"[]"});
  EXPECT_EQ(sets.quotes, "'\"");
  EXPECT_EQ(sets.operators, std::string("+-*/^=<>\\\1\2\3\4\5\6\7\10"));
  // The explicit length of 25 is needed because the text contains a zero byte, at which a plain
  // literal would end.
  EXPECT_EQ(sets.delimiters, std::string(" +-*/^=<>(),\"[]\0\1\2\3\4\5\6\7\10\\", 25));
}

TEST(CharacterSetsTest, RequiredMembersSurviveADamagedMessageFile) {
  FormulaCharacterSets sets = formulaCharacterSets({"", "", "", "", ""});
  for (char c : std::string("+-*/^=<>")) EXPECT_TRUE(sets.isOperator(c)) << c;
  for (char c : std::string(" +-*/^=<>(),\"")) EXPECT_TRUE(sets.isDelimiter(c)) << c;
  EXPECT_TRUE(sets.isQuote('"'));
}

TEST(CharacterSetsTest, TheShippedMessageFileHasTheStandardSets) {
  PosixFileSystem files(testing::builtSampleDirectory(), {});
  std::vector<std::string> texts = readMessageBlock(files, "KL.MSG", kStartupBlock, 14);
  FormulaCharacterSets shipped = formulaCharacterSets(texts), standard = formulaCharacterSets({});
  EXPECT_EQ(shipped.operators, standard.operators);
  EXPECT_EQ(shipped.delimiters, standard.delimiters);
  // This is looser than the two checks above: it accepts any number of double quotes, including
  // none, but no other character.
  for (char c : shipped.quotes) EXPECT_EQ(c, '"');
}

}  // namespace
}  // namespace kl
