// kldesign dump of each kind of file.
#include <gtest/gtest.h>

#include "main/console/settings_file.h"
#include "main/console/system_state.h"
#include "main/shell/working_menus.h"
#include "platform/bytes.h"
#include "platform/headless_terminal.h"
#include "platform/posix_file_system.h"
#include "tests/designer/design_fixtures.h"
#include "tools/kldesign/definition_writer.h"
#include "tools/kldesign/dump_command.h"
#include "tools/kldesign/form_source.h"

namespace kl::design {
namespace {

// Each test gets its own build of the system folder and the small application in a fresh
// directory, so it may overwrite files freely. The members are in a needed order: files is opened
// on dir's path, and the constructor body builds into dir after all three exist.
class DumpTest : public ::testing::Test {
 protected:
  DumpTest() {
    testing::addSmallApplication(tree, "app", testing::smallCustomerForm("Name", true));
    testing::buildFolders({testing::projectFolder("data/system"), tree.folder("app")}, dir.path());
  }
  std::string dump(const std::string& name) { return dumpFile(files, name); }
  // Looks for fragments rather than comparing the whole dump, so a test names the lines it cares
  // about; the full text is printed when one is missing.
  void expectIn(const std::string& name, const std::vector<std::string>& parts) {
    std::string text = dump(name);
    for (const std::string& p : parts)
      EXPECT_NE(text.find(p), std::string::npos) << name << " lacks " << p << ":\n" << text;
  }

  testing::SourceTree tree;
  testing::TempDirectory dir;
  PosixFileSystem files{dir.path()};
};

// The dumps must agree with each other about the same four records. Record 3 is deleted: the data
// file still shows it, marked as such, while both indexes count it as a deleted entry and leave it
// out of their listing.
TEST_F(DumpTest, EachFileOfABuildReadsAsText) {
  expectIn("CUSTOMER.DEF",
           {"form CUSTOMER\ntitle    Customers\n", " [ACCOUNT ] [NAME              ] [TERMS     ]\n",
            "field NAME\n  indexed\n  help Name\n", "field TERMS\n  type CHOICE\n  choices TERMS.CHO\n"});
  expectIn("CUSTOMER.DAT", {"4 records of 43 bytes, 1 of them deleted", "records ACCOUNT | NAME | TERMS\n",
                            "  1 | Harper | Cash\n", "  deleted: 3 | Gone |\n"});
  expectIn("CUSTOMER.1",
           {"index of field ACCOUNT, key length 8", "live entries 3, deleted entries 1", "1 : 1\n2 : 2\n4 : 4\n"});
  // Records 1 and 4 share the name Harper, so one key lists two record numbers.
  expectIn("CUSTOMER.2", {"live entries 3, deleted entries 1", "\"Harper\" : 1, 4\n\"Lindqvist\" : 2\n"});
  expectIn("LIST.PRO", {"procedure LIST\ntitle       List\ndestination screen\n", "statements\nBEEP\nend statements"});
  expectIn("TERMS.CHO", {"choices TERMS.CHO\ntitle   Terms\nitems\nCash\nNet 30\nend items\n"});
  expectIn("MENUS.DAT", {"menu TOP\n", "  password PW\n", "  item Customers | Data Entry | Customers\n"});
  expectIn("RELATION.DAT", {"relationship SELF\n  owner          Customers\n  owner key      ACCOUNT\n"});
  // The key joins the owner's title, padded with spaces, and the relationship's name.
  expectIn("RELATION.6", {"\"Customers           SELF\" : 1\n"});
  expectIn("BASE.DIR", {"1  \"Customers\" | \"\" | CUSTOMER\n"});
  expectIn("PROC.DIR", {"1  \"List\" | LIST\n"});
  expectIn("CHOICES.DIR", {"1  \"Terms\" | TERMS.CHO | 4\n"});
  expectIn("KL.MEN", {"form MENUS\ndefinition KL.MEN\n"});
  // A name without a file gives text as well, not an exception.
  expectIn("NOTHING.DAT", {"no such file"});
}

TEST_F(DumpTest, SystemFilesOfOtherKindsReadAsText) {
  // The settings are written through the system's own functions, so the dump is checked against
  // the offsets the program uses.
  writeIntegerSetting(files, "KL.C1", kColourSchemeOffset, 4);
  writeSetting(files, "KL.C1", kDateOrderOffset, "US");
  expectIn("KL.C1", {"colour scheme: 4\n", "date order: \"US\"\n"});

  HeadlessTerminal terminal;
  SystemState state(terminal, files);
  // MENUS1 is made by running the menu builder with a password. The source says PW, and pw must
  // open the menu TOP all the same.
  ASSERT_TRUE(buildWorkingMenus(state, "pw"));
  expectIn("MENUS1", {"record 1: \"TOP\"", "1 \"Customers\" | \"Data Entry\" | \"Customers\" -> \"CUSTOMER\""});

  // The 902 spaces put the text exactly at the start of a block. The block is announced with its
  // full 19 lines although the file ends after the first.
  files.writeWholeFile("KL.MSG", std::string(902, ' ') + "First listing text\r\n");
  expectIn("KL.MSG", {"block at 902, 19 lines\n  1: First listing text\n"});
  files.writeWholeFile("KL.PRS", padText("Plain printer", 1000));
  expectIn("KL.PRS", {"printer 1: \"Plain printer\""});
  files.writeWholeFile("NOTES.TXT", "one\r\ntwo\r\n");
  expectIn("NOTES.TXT", {"one\ntwo\n"});
  // The literal is split because a hex escape takes every hex digit that follows: \x02AB would be
  // read as one character. The length 4 is given explicitly for the string's bytes, which the dump
  // must show in hex as it finds no text in them.
  files.writeWholeFile("BLOB.BIN", std::string("\x01\x02"
                                               "AB",
                                               4));
  expectIn("BLOB.BIN", {"00000000  01 02 41 42"});
}

// An index whose node points outside the file must end in a message, not in a read past the end or
// a walk without end. Either wording is accepted, since the test is about the report and not about
// which check notices first.
TEST_F(DumpTest, ADamagedIndexIsReportedNotFollowed) {
  std::string index = files.readWholeFile("CUSTOMER.1");
  // Offset 99 is set to 1 below so that the pointer written just behind it counts as in use.
  index.replace(99 + 1, 4, std::string("\x40\x00\x00\x00", 4));  // a child pointer past the end
  index[99] = 1;
  files.writeWholeFile("CUSTOMER.1", index);
  std::string text = dump("CUSTOMER.1");
  EXPECT_TRUE(text.find("damaged") != std::string::npos || text.find("pack the form") != std::string::npos) << text;
}

// A definition may hold things the form source has no words for. The dump then falls back to raw
// settings and explicit positions, and building from that text must give back the same bytes,
// sequence number included.
TEST_F(DumpTest, WhatTheSourceCannotSayIsShownRawAndBuildsBack) {
  StoredDefinition stored = readDefinitionBytes(files.readWholeFile("CUSTOMER.DEF"));
  stored.definition.fields[1].mandatory = "Zz ";          // no setting this system knows
  stored.definition.screenLines[0] = " under the field";  // text where the values go
  std::string odd = encodeDefinition(stored.definition, stored.sequence);
  files.writeWholeFile("CUSTOMER.DEF", odd);
  std::string text = dump("CUSTOMER.DEF");
  // The value was stored as "Zz " with its padding; the dump shows it without.
  EXPECT_NE(text.find("  raw mandatory \"Zz\"\n"), std::string::npos) << text;
  // The text now on the screen line covers the place where the field was drawn in brackets, so its
  // position has to be written out in numbers.
  EXPECT_NE(text.find("  at 1 1 2 10\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("# kldesign"), std::string::npos) << text;
  // The dump is converted to UTF-8 first, the encoding in which source files are written.
  FormSource rebuilt = parseFormSource(SourceFile::fromText("dump", utf8Text(text)));
  // Compared inside EXPECT_TRUE so that a failure does not print two binary definitions.
  EXPECT_TRUE(encodeDefinition(rebuilt.definition, rebuilt.sequence) == odd);
}

}  // namespace
}  // namespace kl::design

namespace kl::design {
namespace {

// Every file of a build, cut short or with bytes changed, still dumps: no crash, no
// reading out of bounds, no endless walk.
TEST_F(DumpTest, DamagedFilesOfEveryKindStillDump) {
  // The undamaged bytes are kept in memory, both to make the variants from and to put each file
  // back afterwards.
  std::map<std::string, std::string> built = testing::snapshot(dir.path());
  ASSERT_GT(built.size(), 10u);
  for (const auto& [name, bytes] : built) {
    std::vector<std::string> variants;
    // The cuts fall at nothing, inside the first bytes, in the middle and one byte short of the
    // end. For an empty file size() - 1 wraps to a huge number, which the comparison below drops
    // along with the cuts beyond a short file.
    for (size_t cut : {size_t(0), size_t(1), size_t(7), size_t(50), bytes.size() / 2, bytes.size() - 1}) {
      if (cut < bytes.size()) variants.push_back(bytes.substr(0, cut));
    }
    std::string flipped = bytes;
    // Changes every seventh byte, beginning with the first; XOR with a nonzero value alters each
    // one it meets, 41 hex becoming 1B.
    for (size_t i = 0; i < flipped.size(); i += 7) flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
    variants.push_back(flipped);
    // All bytes FF at the right length drive counts, lengths and pointers to their extremes.
    variants.push_back(std::string(bytes.size(), '\xFF'));
    for (const std::string& v : variants) {
      files.writeWholeFile(name, v);
      // An exception is recorded as a failure with the file and size, and the remaining variants
      // still run.
      try {
        std::string text = dump(name);
        EXPECT_FALSE(text.empty()) << name;
      } catch (const std::exception& e) {
        ADD_FAILURE() << name << " (" << v.size() << " bytes): " << e.what();
      }
    }
    // Dumping one file can need another, as the records need their form's definition, so each file
    // is restored before the next is damaged.
    files.writeWholeFile(name, bytes);
  }
}

}  // namespace
}  // namespace kl::design
