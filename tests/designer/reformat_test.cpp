// A build over records written with another design carries them over by field name: each
// kind of layout change with the records before and after, what standard error tells,
// and indexes that agree with the new data.
#include "tools/kldesign/reformat.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "main/storage/form_definition.h"
#include "main/storage/maintenance_lock.h"
#include "platform/bytes.h"
#include "platform/posix_file_system.h"
#include "tests/designer/design_fixtures.h"
#include "tests/faults/store_checks.h"
#include "tools/kldesign/dump_command.h"

namespace kl::design {
namespace {

// Four records, the third deleted.
const std::string kPage = " [CODE  ] [NAME      ] [QTY   ] [PRICE   ] [WHEN  ] [NOTE      ]";
// The records section names the six fields of kFields, so it fits only a source made from kPage
// and kFields. A second build passes false, and its records can then only come from the data file
// already there.
std::string itemForm(const std::string& page, const std::string& fields, bool withRecords) {
  std::string form = "form ITEM\ntitle Items\npage\n" + page + "\nend page\n" + fields;
  if (withRecords)
    form += R"(records CODE | NAME | QTY | PRICE | WHEN | NOTE
  A1 | Anchor chain | 3 | 17.50 | 2023-04-01 | heavy
  B2 | Buoy | 12 | 4.25 | |
deleted: C3 | Cleat | 1 | 2.00 | 2022-01-01 | gone
  D4 | Davit | 2 | 999.99 | 2024-12-31 | 123
)";
  return form;
}
// The text ends with the field NOTE, and the cases rely on it: an added "  type INTEGER" line
// becomes a property of NOTE, while an added "field COLOUR" line starts a seventh field.
const std::string kFields =
    "field CODE\n  indexed\nfield NAME\n  indexed\nfield QTY\n  type INTEGER\n  indexed\nfield PRICE\n"
    "  type FIXED POINT\nfield WHEN\n  type DATE\nfield NOTE\n";

// The first build uses kPage and kFields for every case. Both lists are compared whole and in
// order, so an extra message fails a case as much as a missing one.
struct ReformatCase {
  const char* name;
  std::string page, fields;       // of the second build
  std::vector<std::string> rows;  // the records section of the data file's dump afterwards (trailing blanks aside)
  std::vector<std::string> told;  // what standard error says, line by line, after "kldesign: ITEM: "
};
void PrintTo(const ReformatCase& c, std::ostream* os) { *os << c.name; }

// Changes only the first occurrence. The text must contain from: otherwise find gives npos and
// std::string::replace throws std::out_of_range, so a case cannot silently test an unchanged
// design.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

// The count takes in the deleted record C3, which is carried over as deleted and stays third in
// the file.
const std::string kCarried = "the record layout changed: 4 records are carried over";
// A box's brackets count towards its width. [NAME      ] is 12 characters and just holds "Anchor
// chain"; [NAME] is 6, which leaves "Anchor", and the blanks after it keep the later boxes in
// place. [WHEN  ] is 8, too short for the 10 characters of a date, so that text is left blank
// rather than cut; record 2 has no date and gives no message. Of the four prices 2.00 is already
// whole, so 3 values are told as rounded.
const ReformatCase kCases[] = {
    {"aFieldAdded",
     kPage + " [COLOUR]",
     kFields + "field COLOUR\n",
     {"records CODE | NAME | QTY | PRICE | WHEN | NOTE | COLOUR",
      "  A1 | Anchor chain | 3 | 17.50 | 2023-04-01 | heavy | ", "  B2 | Buoy | 12 | 4.25 |  |  | ",
      "  deleted: C3 | Cleat | 1 | 2.00 | 2022-01-01 | gone | ", "  D4 | Davit | 2 | 999.99 | 2024-12-31 | 123 | "},
     {kCarried, "the field COLOUR is new: it starts blank"}},
    {"aFieldRemoved",
     replaced(kPage, " [NOTE      ]", ""),
     replaced(kFields, "field NOTE\n", ""),
     {"records CODE | NAME | QTY | PRICE | WHEN", "  A1 | Anchor chain | 3 | 17.50 | 2023-04-01",
      "  B2 | Buoy | 12 | 4.25 | ", "  deleted: C3 | Cleat | 1 | 2.00 | 2022-01-01",
      "  D4 | Davit | 2 | 999.99 | 2024-12-31"},
     {kCarried, "the field NOTE is no longer in the form: its values are dropped"}},
    {"aTextWidened",
     replaced(kPage, "[NAME      ]", "[NAME          ]"),
     kFields,
     {"records CODE | NAME | QTY | PRICE | WHEN | NOTE", "  A1 | Anchor chain | 3 | 17.50 | 2023-04-01 | heavy",
      "  B2 | Buoy | 12 | 4.25 |  | ", "  deleted: C3 | Cleat | 1 | 2.00 | 2022-01-01 | gone",
      "  D4 | Davit | 2 | 999.99 | 2024-12-31 | 123"},
     {kCarried}},
    {"aTextNarrowedIsCut",
     replaced(kPage, "[NAME      ]", "[NAME]      "),
     kFields,
     {"records CODE | NAME | QTY | PRICE | WHEN | NOTE", "  A1 | Anchor | 3 | 17.50 | 2023-04-01 | heavy",
      "  B2 | Buoy | 12 | 4.25 |  | ", "  deleted: C3 | Cleat | 1 | 2.00 | 2022-01-01 | gone",
      "  D4 | Davit | 2 | 999.99 | 2024-12-31 | 123"},
     {kCarried, "NAME: 1 value cut to fit the field"}},
    {"aNumberBecomesItsText",
     kPage,
     replaced(replaced(kFields, "  type INTEGER\n", ""), "  type DATE\n", ""),
     {"records CODE | NAME | QTY | PRICE | WHEN | NOTE", "  A1 | Anchor chain | 3 | 17.50 |  | heavy",
      "  B2 | Buoy | 12 | 4.25 |  | ", "  deleted: C3 | Cleat | 1 | 2.00 |  | gone",
      "  D4 | Davit | 2 | 999.99 |  | 123"},
     {kCarried, "record 1: WHEN: \"2023-04-01\" is longer than the field's 8 characters; left blank",
      "record 3: WHEN: \"2022-01-01\" is longer than the field's 8 characters; left blank",
      "record 4: WHEN: \"2024-12-31\" is longer than the field's 8 characters; left blank"}},
    {"aTextBecomesTheNumberItReads",
     kPage,
     kFields + "  type INTEGER\n",
     {"records CODE | NAME | QTY | PRICE | WHEN | NOTE", "  A1 | Anchor chain | 3 | 17.50 | 2023-04-01 | ",
      "  B2 | Buoy | 12 | 4.25 |  | ", "  deleted: C3 | Cleat | 1 | 2.00 | 2022-01-01 | ",
      "  D4 | Davit | 2 | 999.99 | 2024-12-31 | 123"},
     {kCarried, "record 1: NOTE: \"heavy\" is no INTEGER value; left blank",
      "record 3: NOTE: \"gone\" is no INTEGER value; left blank"}},
    // A half goes to the even side: 17.50 to 18, 4.25 to 4, 999.99 to 1000.
    {"aFractionIntoAWholeNumberIsRounded",
     kPage,
     replaced(kFields, "  type FIXED POINT\n", "  type INTEGER\n"),
     {"records CODE | NAME | QTY | PRICE | WHEN | NOTE", "  A1 | Anchor chain | 3 | 18 | 2023-04-01 | heavy",
      "  B2 | Buoy | 12 | 4 |  | ", "  deleted: C3 | Cleat | 1 | 2 | 2022-01-01 | gone",
      "  D4 | Davit | 2 | 1000 | 2024-12-31 | 123"},
     {kCarried, "PRICE: 3 values rounded to a whole number"}},
    // The values follow the names, not the places.
    {"fieldsReordered",
     kPage,
     replaced(kFields, "field CODE\n  indexed\nfield NAME\n  indexed\n",
              "field NAME\n  indexed\nfield CODE\n  indexed\n"),
     {"records NAME | CODE | QTY | PRICE | WHEN | NOTE", "  Anchor chain | A1 | 3 | 17.50 | 2023-04-01 | heavy",
      "  Buoy | B2 | 12 | 4.25 |  | ", "  deleted: Cleat | C3 | 1 | 2.00 | 2022-01-01 | gone",
      "  Davit | D4 | 2 | 999.99 | 2024-12-31 | 123"},
     {kCarried}},
};

// Both builds of a case write to the same target folder, so the second finds the files of the
// first and has records to carry over.
class Reformat : public ::testing::TestWithParam<ReformatCase> {
 protected:
  std::string target() { return dir.path() + "/target"; }
  // Goes through the dump, so the comparison is made on decoded values and not on bytes. Lines
  // starting with # are left out; the heading with the field names stays as the first row.
  std::vector<std::string> dumpedRows() {
    PosixFileSystem files(target());
    std::istringstream dump(dumpFile(files, "ITEM.DAT"));
    std::vector<std::string> rows;
    for (std::string line; std::getline(dump, line);)
      if (line.rfind("#", 0) != 0) rows.push_back(line);
    return rows;
  }

  testing::SourceTree tree;
  testing::TempDirectory dir;
};

TEST_P(Reformat, CarriesTheRecordsOverByName) {
  const ReformatCase& c = GetParam();
  tree.add("app", "item.form", itemForm(kPage, kFields, true));
  testing::buildFolders({tree.folder("app")}, target());
  tree.add("app", "item.form", itemForm(c.page, c.fields, false));

  ::testing::internal::CaptureStderr();
  BuildReport report = testing::buildFolders({tree.folder("app")}, target());
  std::istringstream stderrLines(::testing::internal::GetCapturedStderr());

  std::vector<std::string> expected;
  for (const std::string& row : c.rows) expected.push_back(trimRight(row));
  EXPECT_EQ(dumpedRows(), expected);
  std::vector<std::string> told;
  // In "kldesign: ITEM: the field ..." the search stops at 10, and 6 more skips "ITEM: " itself,
  // so the text starts at 16.
  for (std::string line; std::getline(stderrLines, line);) told.push_back(line.substr(line.find("ITEM: ") + 6));
  EXPECT_EQ(told, c.told);
  EXPECT_EQ(report.reformatted, 4);
  PosixFileSystem files(target());
  FormDefinition form = *FormDefinition::read(files, "", "ITEM", FormLoadSettings{}).form;
  EXPECT_EQ(testing::compareIndexes(files, form).describe(), "");
  // The second source gives neither records nor a sequence, so 5, one past the four records, has
  // to come from the existing files.
  EXPECT_EQ(form.sequenceCounter, 5) << "the counter goes on where the records left it";
  for (const char* left : {"OLD\xFF.DEF", "TEMP\xFF.DAT", "RECOVER.INF", "ITEM.PPR"})
    EXPECT_FALSE(files.exists(left)) << left;
}

INSTANTIATE_TEST_SUITE_P(Cases, Reformat, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A program of the system packing or recovering in the directory holds the maintenance
// lock: the reformat waits for no one and changes nothing.
TEST(ReformatDecision, AProgramAtWorkInTheDirectoryStopsTheReformat) {
  testing::SourceTree tree;
  testing::TempDirectory dir;
  const std::string target = dir.path() + "/target";
  tree.add("app", "item.form", itemForm(kPage, kFields, true));
  testing::buildFolders({tree.folder("app")}, target);
  auto before = testing::snapshot(target);
  PosixFileSystem files(target);
  // The lock object has to live until the build below has been tried; its scope is the whole test.
  std::unique_ptr<FileLock> otherProgram = files.openLock(kMaintenanceLockFile);
  ASSERT_TRUE(otherProgram->tryLock(LockKind::Exclusive, kWholeFile));
  tree.add("app", "item.form", itemForm(kPage, kFields + "field COLOUR\n", false));
  ::testing::internal::CaptureStderr();
  EXPECT_THROW(testing::buildFolders({tree.folder("app")}, target), std::runtime_error);
  ::testing::internal::GetCapturedStderr();
  // Compares the names and bytes of the whole directory. EXPECT_TRUE in place of EXPECT_EQ keeps
  // the file contents out of a failure message.
  EXPECT_TRUE(testing::snapshot(target) == before);
}

// A field renamed where it stands keeps its values: nothing is rewritten.
TEST(ReformatDecision, ARenameInPlaceKeepsTheRecordsAsTheyAre) {
  testing::SourceTree tree;
  testing::TempDirectory dir;
  tree.add("app", "item.form", itemForm(kPage, kFields, true));
  testing::buildFolders({tree.folder("app")}, dir.path() + "/target");
  auto before = testing::snapshot(dir.path() + "/target");
  // Both boxes are 12 characters wide and stand at the same place, and REMARK is the last field as
  // NOTE was, so the name is the only difference.
  tree.add("app", "item.form",
           itemForm(replaced(kPage, "[NOTE      ]", "[REMARK    ]"), replaced(kFields, "field NOTE", "field REMARK"),
                    false));
  BuildReport report = testing::buildFolders({tree.folder("app")}, dir.path() + "/target");
  EXPECT_EQ(report.reformatted, 0);
  // Only the data file has to stay the same; the definition holds the new field name.
  EXPECT_TRUE(testing::snapshot(dir.path() + "/target")["ITEM.DAT"] == before["ITEM.DAT"]);
}

TEST(ReformatDecision, TellsAChangedLayoutFromAKeptOne) {
  DefinitionFile a;
  a.recordLength = 23;
  FieldDefRecord code, name;
  code.name = "CODE";
  code.typeName = "TEXT";
  code.length = 10;
  name = code;
  name.name = "NAME";
  a.fields = {code, name};
  // Each copy is taken from a before any change and then differs from it in one respect, so each
  // expectation below tests one reason for or against a reformat.
  DefinitionFile swapped = a, renamed = a, retyped = a, longer = a;
  // CODE and NAME have the same type and length here, so only the names show that the values must
  // change places.
  std::swap(swapped.fields[0], swapped.fields[1]);
  // TITLE is not a name of the old design, so the field counts as renamed where it stands, unlike
  // the swap above.
  renamed.fields[1].name = "TITLE";
  retyped.fields[1].typeName = "CHOICE";
  // The fields are unchanged, so the record length has to be compared by itself.
  longer.recordLength = 24;
  EXPECT_FALSE(needsReformat(a, a));
  EXPECT_TRUE(needsReformat(a, swapped));
  EXPECT_FALSE(needsReformat(a, renamed));
  EXPECT_TRUE(needsReformat(a, retyped));
  EXPECT_TRUE(needsReformat(a, longer));
}

}  // namespace
}  // namespace kl::design
