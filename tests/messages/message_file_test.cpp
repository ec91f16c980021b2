// The shipped message file, as the build generated it into the system directory.
#include "main/console/message_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "main/storage/field_descriptor.h"
#include "main/storage/field_style.h"
#include "main/storage/storage_messages.h"
#include "platform/bytes.h"
#include "platform/posix_file_system.h"
#include "tests/support/shipped_files.h"
#include "tools/klmsg/message_source.h"

namespace kl {
namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : ".";
}

std::string readWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class ShippedMessageFile : public ::testing::Test {
 protected:
  std::vector<std::string> lines(MessageBlock block) { return readMessageBlock(files_, "KL.MSG", block); }
  std::string line(MessageBlock block, int k) { return lines(block).at(static_cast<size_t>(k - 1)); }

  PosixFileSystem files_{testing::builtSampleDirectory()};
  std::string bytes_ = testing::shippedFile("KL.MSG");
};

std::string joinedLines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& l : lines) bytes += l + "\r\n";
  return bytes;
}

TEST_F(ShippedMessageFile, EveryBlockLiesAtItsOffsetWithItsLines) {
  ASSERT_FALSE(bytes_.empty());
  const auto& table = kMessageBlocks;
  for (size_t i = 0; i < std::size(table); ++i) {
    uint64_t offset = table[i].block;
    std::string block = joinedLines(lines(table[i].block));
    SCOPED_TRACE(offset);
    EXPECT_EQ(bytes_.substr(offset, block.size()), block);
    EXPECT_EQ(bytes_[offset - 1], '\n');  // the block starts a line
    if (i + 1 < std::size(table)) {
      EXPECT_LE(offset + block.size(), table[i + 1].block);
    }
  }
}

// The sources of data/messages say the same offsets and line counts as the readers' table
// (the dictionary index has no source: the dictionary build writes it).
TEST(MessageSources, AgreeWithTheBlockTable) {
  std::vector<std::pair<uint64_t, size_t>> sources;
  for (const auto& entry : std::filesystem::directory_iterator(environment("KL_SOURCE_DIR") + "/data/messages")) {
    std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".txt" || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
    MessageBlockSource source = parseMessageSource(name, readWhole(entry.path()));
    sources.emplace_back(source.offset, source.lines.size());
  }
  std::sort(sources.begin(), sources.end());
  std::vector<std::pair<uint64_t, size_t>> table;
  for (const MessageBlockShape& shape : kMessageBlocks)
    if (shape.block != kDictionaryIndexBlock) table.emplace_back(shape.block, shape.lines);
  EXPECT_EQ(sources, table);
}

TEST_F(ShippedMessageFile, DisplayTypeBlockIsExactlySixteenBytes) {
  std::vector<std::string> names = lines(kDisplayTypeBlock);
  EXPECT_EQ(names[0], "MONO");
  EXPECT_EQ(names[1], "COLOR");
  EXPECT_EQ(names[2].size(), 1u);
  EXPECT_EQ(joinedLines(names).size(), 16u);
  EXPECT_EQ(kDisplayTypeBlock + 16, kStartupBlock);
}

bool holdsAll(const std::string& set, std::string_view members) {
  return std::all_of(members.begin(), members.end(), [&](char c) { return set.find(c) != std::string::npos; });
}

TEST_F(ShippedMessageFile, StartupTextsHoldWhatTheirReadersNeed) {
  std::vector<std::string> texts = lines(kStartupBlock);
  std::string quotes = texts[2] + "\"";
  std::string operators = texts[3] + std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
  std::string delimiters = texts[4] + std::string("\x00\x01\x02\x03\x04\x05\x06\x07\x08", 9);
  EXPECT_TRUE(holdsAll(quotes, "\""));
  EXPECT_TRUE(holdsAll(operators, "+-*/^=<>"));
  EXPECT_TRUE(holdsAll(delimiters, " (),\""));
  EXPECT_TRUE(holdsAll(delimiters, operators));
  // An apostrophe is part of words (O'Neil) and must not count as a quote.
  EXPECT_EQ(quotes.find('\''), std::string::npos);

  EXPECT_EQ(texts[0].front(), ':');
  EXPECT_EQ(texts[0].back(), ':');
  EXPECT_EQ(texts[1], "KL.MSG");
  EXPECT_FALSE(texts[10].empty());   // the password prompt
  EXPECT_LE(texts[10].size(), 42u);  // row 12 from column 23 inside the box's frame
  EXPECT_EQ(texts[11], "C");
  EXPECT_FALSE(texts[13].empty());  // the farewell
}

// Texts that name files, modes and keys other parts of the system rely on.
struct FixedText {
  MessageBlock block;
  int line;
  std::string text;
};

void PrintTo(const FixedText& t, std::ostream* os) { *os << t.block << " line " << t.line; }

class ShippedFixedText : public ShippedMessageFile, public ::testing::WithParamInterface<FixedText> {};

TEST_P(ShippedFixedText, IsInItsPlace) { EXPECT_EQ(line(GetParam().block, GetParam().line), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(
    Lines, ShippedFixedText,
    ::testing::Values(FixedText{kFileListingBlock, 3, "NUMRUN"}, FixedText{kFileListingBlock, 7, "KL.PRS"},
                      FixedText{kFileListingBlock, 8, "LPT1"}, FixedText{kFileListingBlock, 9, "LPT2"},
                      FixedText{kFileListingBlock, 11, "BASE.DIR"}, FixedText{kFileListingBlock, 12, "PROC.DIR"},
                      FixedText{kViewerBlock, 16, "KL.PRS"},
                      FixedText{kEntryScreenBlock, 95, "The derivation of one or more fields cannot be resolved."},
                      FixedText{kEntryScreenBlock, 96, "Please correct this problem by adjusting the formulae."},
                      FixedText{kEntryScreenBlock, 97, "Press any key to exit."},
                      FixedText{kEntryScreenBlock, 110, "?"}, FixedText{kBackupBlock, 20, "BASE.DIR"},
                      FixedText{kBackupBlock, 23, ".DEF"}, FixedText{kBackupBlock, 24, ".DAT"},
                      FixedText{kRestoreBlock, 34, "BASE.DIR"},
                      FixedText{kImportMenuBlock, 4, "4   ASCII Line Import     "},
                      FixedText{kDbaseReportBlock, 3, "CNFDLM"}));

// Lists whose items must all be as wide as the box drawn around them.
struct ItemList {
  MessageBlock block;
  int first;
  int last;
  size_t width;
};

void PrintTo(const ItemList& l, std::ostream* os) { *os << l.block << " lines " << l.first << "-" << l.last; }

class ShippedItemList : public ShippedMessageFile, public ::testing::WithParamInterface<ItemList> {};

TEST_P(ShippedItemList, ItemsShareOneWidth) {
  std::vector<std::string> texts = lines(GetParam().block);
  for (int k = GetParam().first; k <= GetParam().last; ++k)
    EXPECT_EQ(texts[static_cast<size_t>(k - 1)].size(), GetParam().width) << "line " << k;
}

INSTANTIATE_TEST_SUITE_P(Lists, ShippedItemList,
                         ::testing::Values(
                             // The function menu: as wide as the text that replaces entry 13 without a dictionary.
                             ItemList{kEntryFunctionMenuBlock, 2, 14,
                                      std::string("Ctrl + S - Spellcheck(Disabled)").size()},
                             // Paper sizes: as wide as the dialog's own item 11, whose last 21 characters are stored.
                             ItemList{kPrinterDialogBlock, 1, 10, std::string("11  Other                ").size()},
                             ItemList{kImportMenuBlock, 1, 4, std::string("4   ASCII Line Import     ").size()},
                             ItemList{kFileListingBlock, 1, 2, 14}, ItemList{kFileListingBlock, 4, 5, 11},
                             ItemList{kOptionsDialogBlock, 1, 3, 20}, ItemList{kOptionsDialogBlock, 4, 10, 12},
                             ItemList{kCommonItemsBlock, 1, 3, 20}, ItemList{kCommonItemsBlock, 4, 9, 14},
                             ItemList{kEntryScreenBlock, 63, 66, 34}, ItemList{kFileListingBlock, 13, 14, 77}));

bool isPhoneticKey(const std::string& key) {
  if (key.empty() || key.size() > 5) return false;
  if (key.find_first_not_of("abcfglnprtvw") != std::string::npos) return false;
  // Squeezing drops every "a" between the first and the last code letter.
  return key.size() < 3 || key.substr(1, key.size() - 2).find('a') == std::string::npos;
}

// Lines of blocks the dictionary does not reach hold "z", greater than every key.
TEST_F(ShippedMessageFile, DictionaryIndexHoldsAscendingPhoneticKeys) {
  std::vector<std::string> keys = lines(kDictionaryIndexBlock);
  ASSERT_EQ(keys.size(), 21u);
  auto unused = std::find(keys.begin(), keys.end(), "z");
  EXPECT_GE(unused - keys.begin(), 10) << "an English list fills more than ten blocks";
  for (auto k = keys.begin(); k != unused; ++k) EXPECT_TRUE(isPhoneticKey(*k)) << *k;
  EXPECT_TRUE(std::all_of(unused, keys.end(), [](const std::string& k) { return k == "z"; }));
  EXPECT_TRUE(std::is_sorted(keys.begin(), unused));
  EXPECT_EQ(std::adjacent_find(keys.begin(), unused), unused);
}

// A restore must read exactly what a backup wrote.
TEST_F(ShippedMessageFile, RestoreReadsWhatBackupWrites) {
  auto backup = [texts = lines(kBackupBlock)](int k) { return texts.at(static_cast<size_t>(k - 1)); };
  auto restore = [texts = lines(kRestoreBlock)](int k) { return texts.at(static_cast<size_t>(k - 1)); };
  EXPECT_EQ(backup(6).size(), 4u);  // the header's kind field
  EXPECT_EQ(backup(4).size(), 1u);  // the header's continuation marker
  EXPECT_EQ(backup(32).size(), 1u);
  EXPECT_NE(backup(4), backup(32));
  EXPECT_EQ(restore(58), backup(6));
  EXPECT_EQ(restore(61), backup(32));
  EXPECT_EQ(restore(53), backup(9));
  EXPECT_EQ(restore(48), backup(31));
  EXPECT_EQ(restore(33), backup(31) + backup(20));
  EXPECT_EQ(restore(37), backup(23));
  EXPECT_EQ(restore(38), backup(24));
  // The copies, the emptying pair and the restore's probe all lie in the backup folder.
  EXPECT_EQ(backup(31), backup(41) + "\\");
  EXPECT_EQ(backup(60).rfind(backup(31), 0), 0u);
  EXPECT_EQ(backup(61).rfind(backup(31), 0), 0u);
  EXPECT_EQ(restore(68).rfind(backup(31), 0), 0u);
  // The data directory loses only the prepared images before a restore.
  EXPECT_EQ(restore(8), "*.PPR");
  EXPECT_EQ(restore(7).substr(restore(7).size() - 4), ".PPR");
  for (int k : {46, 47}) EXPECT_EQ(backup(k).size(), 1u);
  for (int k : {56, 57}) EXPECT_EQ(restore(k).size(), 1u);
  EXPECT_NE(backup(46), backup(47));
  EXPECT_NE(restore(56), restore(57));
}

TEST_F(ShippedMessageFile, EntryScreenConfigurationCharactersAreDistinct) {
  std::vector<std::string> texts = lines(kEntryScreenBlock);
  auto distinct = [](std::string s) {
    std::sort(s.begin(), s.end());
    return std::adjacent_find(s.begin(), s.end()) == s.end();
  };
  const std::string& byFormula = texts[kFormulaMandatoryLine - 1];
  EXPECT_FALSE(byFormula.empty());
  EXPECT_LE(byFormula.size(), 3u);  // compared with a 3-character field
  EXPECT_NE(upperCase(byFormula), "YES");
  EXPECT_EQ(texts[105], (std::string{kAlwaysMandatory, kMandatoryByFormula, kNotMandatory}));
  EXPECT_EQ(texts[106].size(), 2u);  // enterable, display only
  EXPECT_TRUE(distinct(texts[106]));
  EXPECT_NE(texts[107].find(kAlternateStyle), std::string::npos);
  EXPECT_EQ(texts[108], std::string(1, kHiddenStyle));
  EXPECT_TRUE(distinct(texts[107] + texts[108]));
  EXPECT_LE(texts[110].size(), 80u);  // row 25
  EXPECT_LE(texts[111].size(), 80u);
  // The missing choice list box holds at most 58 characters with a 20-character name.
  EXPECT_LE(texts[kChoiceListMissingLine - 1].size() + 20 + texts[kChoiceListMissingEndLine - 1].size(), 58u);
}

// The lines that form storage reads hold what it expects.
TEST_F(ShippedMessageFile, RebuildDirectoriesFindsTheFilesItLists) {
  EXPECT_EQ(messageBlockLines(kRebuildDirectoriesBlock), kRebuildLines);
  EXPECT_EQ(messageBlockLines(kEntryScreenBlock), kEntryScreenLines);
  EXPECT_EQ(line(kRebuildDirectoriesBlock, kDefinitionPatternLine), "*.DEF");
  EXPECT_EQ(line(kRebuildDirectoriesBlock, kProcedurePatternLine), "*.PRO");
  EXPECT_EQ(line(kRebuildDirectoriesBlock, kChoiceListPatternLine), "*.CHO");
  EXPECT_FALSE(line(kRebuildDirectoriesBlock, kRebuildCaptionLine).empty());
  EXPECT_LE(line(kRebuildDirectoriesBlock, kFormSecondTextLine).size(), 20u);
}

}  // namespace
}  // namespace kl
