// Every fault of a source is an error naming the file and the line, and a build that
// fails writes nothing.
#include <gtest/gtest.h>

#include "tests/designer/design_fixtures.h"
#include "tools/kldesign/source_file.h"

namespace kl::design {
namespace {

using testing::SourceTree;

// One case is a source with a single fault, and where the fault is a clash or a wrong reference
// between sources, a second source to go with it. The error must always be reported in file, never
// in otherFile.
struct BadSource {
  const char* name;
  const char* file;
  const char* text;
  int line;             // of the error, in file
  const char* message;  // a part of the error message
  // Null means the case needs one source only, and otherText is then not used.
  const char* otherFile = nullptr;
  const char* otherText = nullptr;
};

// GoogleTest finds this function by the type of the parameter and prints a failing case by its
// name. Without it the output would show the raw bytes of the struct. The suite has no name
// generator, so the tests themselves are only numbered.
void PrintTo(const BadSource& b, std::ostream* os) { *os << b.name; }

class BadSourceTest : public ::testing::TestWithParam<BadSource> {};

TEST_P(BadSourceTest, IsAnErrorOfItsFileAndLine) {
  const BadSource& b = GetParam();
  SourceTree tree;
  // Both sources go into the same folder, so they are read as parts of one application and can
  // clash with each other.
  tree.add("src", b.file, b.text);
  if (b.otherFile) tree.add("src", b.otherFile, b.otherText);
  testing::TempDirectory target;
  try {
    // The system folder is built along with the case, as it is for the sample application, so the
    // only fault is the one in the case's own source.
    testing::buildFolders({testing::projectFolder("data/system"), tree.folder("src")}, target.path() + "/out");
    // FAIL() returns from the test at once, so the check at the end runs only after a SourceError
    // was caught. An exception of another type is not caught here and fails the test.
    FAIL() << "the build succeeded";
  } catch (const SourceError& e) {
    // The error carries the full path of the source, which is the path the tree wrote it to.
    EXPECT_EQ(e.file(), tree.path("src", b.file));
    EXPECT_EQ(e.line(), b.line) << e.what();
    EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
  }
  // buildFolders creates the target directory before it reads the sources, so the test asks for an
  // empty directory and not for a missing one. Lock files are left out of the snapshot and do not
  // count.
  EXPECT_TRUE(testing::snapshot(target.path() + "/out").empty()) << "a failed build wrote files";
}

// A correct form with base name A, title A and one field that is not indexed. Cases use it as the
// second source, so a change to its name, title or field changes what they test.
const char* kOneField = "form A\ntitle A\npage\n[NAME  ]\nend page\nfield NAME\n";

const BadSource kBadSources[] = {
    {"unknown_type", "a.form", "form A\ntitle A\npage\n[X   ]\nend page\nfield X\n  type MONEY\n", 7,
     "unknown type \"MONEY\""},
    {"field_outside_the_page", "a.form", "form A\ntitle A\nfield X\n  at 1 22 75 8\n", 4,
     "lies outside the 80 x 22 page"},
    {"text_block_below_the_page", "a.form", "form A\ntitle A\nfield X\n  type TEXT BLOCK\n  lines 3\n  at 2 21 1 10\n",
     6, "lies outside the 80 x 22 page"},
    {"page_line_too_wide", "a.form",
     "form A\ntitle A\npage\n"
     "123456789012345678901234567890123456789012345678901234567890123456789012345678901\nend page\n",
     4, "81 characters wide; a page is 80"},
    {"page_of_23_lines", "a.form", "form A\ntitle A\npage\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\nend page\n",
     26, "line 23"},
    {"overlapping_fields", "a.form", "form A\ntitle A\npage\n[AB  ]\nend page\nfield AB\nfield C\n  at 1 1 3 5\n", 7,
     "overlaps field \"AB\""},
    {"duplicate_field_names", "a.form", "form A\ntitle A\nfield X\n  at 1 1 1 4\nfield x\n  at 1 2 1 4\n", 5,
     "is defined twice"},
    {"duplicate_labels", "a.form", "form A\ntitle A\nfield X\n  at 1 1 1 4\nfield Y\n  label X\n  at 1 2 1 4\n", 5,
     "used by two fields"},
    {"duplicate_form_titles", "b.form", "form B\ntitle a\npage\n[NAME  ]\nend page\nfield NAME\n", 2,
     "also the title of", "a.form", kOneField},
    {"duplicate_base_names", "b.form", "form A\ntitle B\npage\n[NAME  ]\nend page\nfield NAME\n", 1,
     "base name A is also used", "a.form", kOneField},
    {"form_title_over_20", "a.form", "form A\ntitle Twenty-one characters\n", 2, "a title holds at most 20"},
    {"record_length_over_the_format", "a.form",
     "form A\ntitle A\nfield X\n  at 1 1 1 10\n  length 20000\nfield Y\n  at 1 2 1 10\n  length 20000\n", 1,
     "the record length is 40003 bytes"},
    {"placeholder_naming_no_field", "a.form", "form A\ntitle A\npage\n[NAEM  ]\nend page\nfield NAME\n", 4,
     "[NAEM] names no field"},
    {"field_without_placeholder", "a.form", "form A\ntitle A\nfield NAME\n", 3, "has no placeholder"},
    {"bracket_not_closed", "a.form", "form A\ntitle A\npage\nPress [F2 to save\nend page\n", 4, "without its \"]\""},
    {"mask_wider_than_the_field", "a.form",
     "form A\ntitle A\npage\n[CODE]\nend page\nfield CODE\n  type FORMATTED TEXT\n  mask ?\?-????\n", 6,
     "6 wide on screen but its mask"},
    {"number_of_another_length", "a.form", "form A\ntitle A\nfield N\n  type INTEGER\n  length 4\n  at 1 1 1 6\n", 3,
     "takes exactly 8 bytes"},
    {"goto_naming_no_field", "a.form", "form A\ntitle A\nfield X\n  at 1 1 1 4\n  goto Y\n", 5, "goto names no field"},
    {"formula_read_as_control_word", "a.form",
     "form A\ntitle A\nfield CURRENT RATE\n  type INTEGER\n  at 1 1 1 4\nfield X\n  at 1 2 1 4\n  formula CURRENT "
     "RATE*2\n",
     6, "read as the control word CURRENT"},
    {"value_too_long", "a.form", "form A\ntitle A\npage\n[NAME  ]\nend page\nfield NAME\nrecords\n  abcdefghi\n", 8,
     "the field holds 8"},
    {"bad_date", "a.form", "form A\ntitle A\nfield D\n  type DATE\n  at 1 1 1 8\nrecords\n  2024-02-30\n", 7,
     "a DATE value is written YYYY-MM-DD"},
    {"choice_value_not_in_the_list", "a.form",
     "form A\ntitle A\nfield C\n  type CHOICE\n  choices YN.CHO\n  at 1 1 1 5\nrecords\n  Maybe\n", 8,
     "is not a choice of YN.CHO", "yn.choice", "choices YN.CHO\ntitle Yes or no\nitems\nYes\nNo\nend items\n"},
    {"choice_list_missing", "a.form", "form A\ntitle A\nfield C\n  type CHOICE\n  choices NONE.CHO\n  at 1 1 1 5\n", 3,
     "NONE.CHO of field \"C\" is neither"},
    {"output_field_not_declared", "p.proc",
     "procedure P\ntitle P\nstatements\nDECLARE OUTPUT FIELDS\nX\nEND\nend statements\nlayout\n.S\n[Y   ]\nend "
     "layout\n",
     10, "[Y] is not declared"},
    {"placement_not_declared", "p.proc",
     "procedure P\ntitle P\nstatements\nDECLARE OUTPUT FIELDS\nX\nEND\nend statements\nplacement Z\n", 8,
     "\"Z\" is not declared"},
    {"declaration_after_a_statement", "p.proc",
     "procedure P\ntitle P\nstatements\nBEEP\nDECLARE OUTPUT FIELDS\nX\nEND\nend statements\n", 5,
     "Field Declarations Must Precede other Statements"},
    {"print_section_missing", "p.proc",
     "procedure P\ntitle P\nstatements\nIF 1 = 1 THEN PRINT HEADER\nend statements\nlayout\n.LINE\nend layout\n", 4,
     "Undefined Print Section"},
    {"procedure_title_over_20", "p.proc", "procedure P\ntitle A procedure title too long\n", 2,
     "a title holds at most 20"},
    {"procedure_becoming_an_input_form", "a.form", "form A\ntitle A\nfield X\n  at 1 1 1 4\n", 1,
     "would be its input form", "a.proc", "procedure A\ntitle Run A\n"},
    {"unknown_menu_action", "m.menu", "menu M\n  password X\n  item Go | Jump Around\n", 3, "unknown action"},
    {"menu_naming_a_missing_form", "m.menu", "menu M\n  password X\n  item Go | Data Entry | Nothing\n", 3,
     "no form \"Nothing\" for Data Entry"},
    {"menus_sharing_a_password", "m.menu", "menu M\n  password X\nmenu N\n  password x\n", 3,
     "is also the password of menu"},
    {"secondary_key_not_indexed", "r.rel",
     "relationship R\n  owner A\n  owner key NAME\n  secondary A\n  secondary key NAME\n", 5, "must be indexed",
     "a.form", kOneField},
    {"lookup_through_a_missing_relationship", "a.form",
     "form A\ntitle A\nfield X\n  indexed\n  at 1 1 1 4\n  formula LOOKUP(NOPE, X)\n", 3,
     "LOOKUP(NOPE, ...) names no relationship", "r.rel",
     "relationship R\n  owner A\n  owner key X\n  secondary A\n  secondary key X\n"},
};

// Each entry of the table becomes a test of its own, so one failing case does not hide the others.
// A new case needs only a new entry.
INSTANTIATE_TEST_SUITE_P(Cases, BadSourceTest, ::testing::ValuesIn(kBadSources));

TEST(BadSource, CharactersOutsideThePcCharacterSetAreErrors) {
  try {
    // The text is given as UTF-8: C3 A9 is one character and E2 82 AC another. The error comes
    // from fromText itself, before anything is parsed as a form.
    SourceFile::fromText("x.form", "form A\ntitle Caf\xC3\xA9 \xE2\x82\xAC\n");  // é exists, € does not
    FAIL();
  } catch (const SourceError& e) {
    // The title with both characters is on the second line, so the line is already known while the
    // characters are being converted.
    EXPECT_EQ(e.line(), 2);
    EXPECT_NE(std::string(e.what()).find("does not exist in the PC character set"), std::string::npos);
  }
}

}  // namespace
}  // namespace kl::design
