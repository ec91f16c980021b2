// The personal dictionary KL.D02 and the ignore list of the run.
#include "main/text/personal_dictionary.h"

#include <gtest/gtest.h>

#include "tests/support/headless_system.h"

namespace kl {
namespace {

class PersonalDictionary : public ::testing::Test {
 protected:
  testing::HeadlessSystem sys;

  // What the terminal showed while the program last waited.
  std::string shown(int row, int from, int to) const {
    // Needed for messages that are gone again when the call returns: sys.text would then show only
    // the restored screen. The cells lie row by row, so with 80 columns row 20, column 19 is at 19
    // * 80 + 18 = 1538.
    const ScreenImage& image = sys.terminal.presented();
    std::string s;
    for (int c = from; c <= to; ++c)
      s += static_cast<char>(image.chars[static_cast<size_t>((row - 1) * kColumns + c - 1)]);
    return s;
  }
  int shownAttribute(int row, int column) const {
    return sys.terminal.presented().attributes[static_cast<size_t>((row - 1) * kColumns + column - 1)];
  }
};

TEST_F(PersonalDictionary, AddedWordsAreFoundNextTime) {
  sys.state.ignoreList = ":kelvane:";
  EXPECT_FALSE(personalDictionaryHolds(sys.files, "quayside"));
  // The word is stored in lower case and closed with ":", both in the file and in the ignore list.
  addToPersonalDictionary(sys.state, "Quayside");
  addToPersonalDictionary(sys.state, "lighter");
  // A new dictionary begins with its ":", so its first word is found like every other.
  EXPECT_EQ(sys.dir.read("KL.D02"), ":quayside:lighter:");
  EXPECT_EQ(sys.state.ignoreList, ":kelvane:quayside:lighter:");
  EXPECT_TRUE(personalDictionaryHolds(sys.files, "quayside"));
  EXPECT_TRUE(personalDictionaryHolds(sys.files, "lighter"));
  // "light" begins the stored "lighter", so a search without the closing ":" would wrongly find
  // it.
  EXPECT_FALSE(personalDictionaryHolds(sys.files, "light")) << "whole entries only";
}

TEST_F(PersonalDictionary, OnlyTheFirst30000BytesAreSearched) {
  // The filler is 29992 bytes long, so "early:" ends at byte 29998, inside the limit. Ten more
  // bytes push "late" past 30000.
  std::string filler = ":" + std::string(29990, 'x') + ":";
  sys.dir.write("KL.D02", filler + "early:" + std::string(10, 'y') + ":late:");
  EXPECT_TRUE(personalDictionaryHolds(sys.files, "early"));
  EXPECT_FALSE(personalDictionaryHolds(sys.files, "late"));
}

TEST_F(PersonalDictionary, AFullDictionaryRefusesPolitely) {
  // 32002 bytes, just over the limit of 32000. The refused word must reach neither the file nor
  // the ignore list.
  const std::string full = ":" + std::string(32000, 'x') + ":";
  sys.dir.write("KL.D02", full);
  sys.state.ignoreList = ":";
  sys.console().writeAt(20, 19, "underneath", 7);
  const int64_t before = sys.console().milliseconds();
  addToPersonalDictionary(sys.state, "wharf");
  EXPECT_EQ(shown(20, 19, 61), "  Sorry - Personal Dictionary is Now Full  ");
  EXPECT_EQ(shownAttribute(20, 19), sys.state.colours.windowAlert);
  // The message stays up for at least three seconds before the call returns.
  EXPECT_GE(sys.console().milliseconds() - before, 3000);
  EXPECT_EQ(sys.text(20, 19, 28), "underneath") << "the screen is put back";
  EXPECT_EQ(sys.dir.read("KL.D02"), full);
  EXPECT_EQ(sys.state.ignoreList, ":");

  sys.dir.write("KL.D02", full.substr(0, 32000));  // exactly at the limit: still room
  addToPersonalDictionary(sys.state, "wharf");
  EXPECT_TRUE(sys.dir.read("KL.D02").ends_with("wharf:"));
}

TEST_F(PersonalDictionary, LeavingAWordKeepsItForTheRun) {
  std::string list = ":kelvane:";
  leaveWord(list, "recieve");
  EXPECT_TRUE(ignoreListHolds(list, "recieve"));
  EXPECT_TRUE(ignoreListHolds(list, "kelvane"));
  EXPECT_FALSE(ignoreListHolds(list, "receive"));

  // The ":" and 999 letters make 1000 characters, one too many, so the old entries go and only the
  // new word remains.
  list = ":" + std::string(999, 'x');  // longer than 999: it starts again
  leaveWord(list, "quay");
  EXPECT_EQ(list, ":quay:");

  // Even then the word just left must be found.
  list = "damaged";  // lost its leading ":"
  leaveWord(list, "quay");
  EXPECT_TRUE(ignoreListHolds(list, "quay"));
}

}  // namespace
}  // namespace kl
