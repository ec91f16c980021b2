/*
 * Builds definition files byte by byte from a DefinitionSpec, loads them and compares the
 * resulting form with what the spec said. Most tests go through loaded(), which writes the file
 * and expects a clean load; those about damage or absent files call FormDefinition::read
 * themselves to see its failure and damaged results. Fields in the spec count from 0, while the
 * loaded form counts them from 1. Later tests cover the files beside the definition, choice lists
 * and the sequence counter, and the byte layout of one descriptor.
 */
#include "main/storage/form_definition.h"

#include <gtest/gtest.h>

#include "main/storage/choice_list_file.h"
#include "main/storage/field_style.h"
#include "main/storage/form_files.h"
#include "main/storage/sequence_counter.h"
#include "platform/bytes.h"
#include "platform/posix_file_system.h"
#include "tests/storage/storage_fixtures.h"
#include "tests/support/temp_directory.h"

namespace kl {
namespace {

using testing::DefinitionSpec;
using testing::FieldSpec;

class FormDefinitionTest : public ::testing::Test {
 protected:
  // The word for "mandatory by formula" is a setting; without it the "If" in the field attributes
  // test would not be recognised.
  FormDefinitionTest() { settings.formulaMandatory = "If"; }

  // Writes the spec as the base name plus .DEF and reads it back. A failed load is reported and
  // gives an empty form, so the test goes on to its other checks without touching an empty
  // optional.
  FormDefinition loaded(const DefinitionSpec& spec, std::string_view base = "CUSTOMER") {
    dir.write(std::string(base) + ".DEF", spec.bytes());
    FormLoadResult result = FormDefinition::read(files, "", base, settings);
    EXPECT_EQ(result.failure, FormLoadResult::Failure::None);
    return result.form.value_or(FormDefinition{});
  }

  testing::TempDirectory dir;
  PosixFileSystem files{dir.path(), {}};
  FormLoadSettings settings;
};

TEST_F(FormDefinitionTest, ReadsEveryItemOfTheLayout) {
  DefinitionSpec spec;
  // Rows run from 1 to 88 over four pages of 22 rows, so 22 is the last row of page 1, 23 the
  // first of page 2 and 88 the last of page 4.
  spec.screen = {{1, "Customer card"}, {22, "last row of page 1"}, {23, "page 2"}, {88, "end"}};
  spec.statusLine = "F2=Save  Esc=Leave";
  spec.fields = {
      {.name = "Name", .length = 20}, {.name = "joined", .type = "date", .length = 8}, {.name = "Notes", .length = 30}};
  spec.title = "Customers";
  spec.options = "YNYN";
  spec.sequence = 42;
  // 610 bytes are ten records of 61; the seven bytes after them make no whole record.
  dir.write("CUSTOMER.DAT", std::string(610, 'x') + "partial");

  FormDefinition form = loaded(spec);
  // One page is 22 rows of 80 characters, stored without line ends, so row 22 starts at 21 * 80.
  EXPECT_EQ(form.pages[0].size(), 1760u);
  EXPECT_EQ(form.pages[0].substr(0, 13), "Customer card");
  EXPECT_EQ(form.pages[0].substr(21 * 80, 18), "last row of page 1");
  EXPECT_EQ(form.pages[1].substr(0, 6), "page 2");
  EXPECT_EQ(form.pages[3].substr(21 * 80), padText("end", 80));
  EXPECT_TRUE(form.hasStatusLine);
  EXPECT_EQ(form.statusLine, padText("F2=Save  Esc=Leave", 80));
  ASSERT_EQ(form.fields.fieldCount(), 3);
  // The first field lies at offset 3, and each later one follows the field before it: 3 + 20 = 23,
  // then 23 + 8 = 31. The record length is the three bytes plus all the lengths: 3 + 20 + 8 + 30 =
  // 61.
  EXPECT_EQ(form.fields[1].offset, 3);
  EXPECT_EQ(form.fields[2].offset, 23);
  EXPECT_EQ(form.fields[3].offset, 31);
  // Names and type names are loaded in capitals, whatever case the file holds.
  EXPECT_EQ(form.fields[2].name, "JOINED");
  EXPECT_EQ(form.fields[2].typeName, "DATE");
  EXPECT_EQ(form.recordLength, 61);
  EXPECT_EQ(form.recordCount, 10);  // the partial record after the ten whole ones is not counted
  EXPECT_EQ(form.title, padText("Customers", 20));
  EXPECT_EQ(form.options, "YNYN");
  EXPECT_EQ(form.sequenceCounter, 42);
  EXPECT_EQ(form.dataFile, "CUSTOMER.DAT");
}

TEST_F(FormDefinitionTest, WithoutTheLayoutMarkerTheFieldCountFollowsTheScreenText) {
  DefinitionSpec spec;
  // Any status line is absent with this value, so hasStatusLine must be false and the two fields
  // must still be found in their right place.
  spec.layoutMarker = 203;
  spec.fields = {{.name = "Code", .length = 6}, {.name = "Town", .length = 12}};
  FormDefinition form = loaded(spec);
  EXPECT_FALSE(form.hasStatusLine);
  EXPECT_EQ(form.statusLine, "");
  ASSERT_EQ(form.fields.fieldCount(), 2);
  EXPECT_EQ(form.fields[2].name, "TOWN");
  EXPECT_EQ(form.recordLength, 21);
}

TEST_F(FormDefinitionTest, AbsoluteRowsGivePageAndScreenRow) {
  struct Case {
    int row, page, screenRow;
  };
  // The page is (row - 1) / 22 + 1 and the screen row (row - 1) % 22 + 3, as two rows stay free
  // above the form. Row 44 gives 43 / 22 + 1 = 2 and 21 + 3 = 24; row 23 gives page 2, screen row
  // 3.
  const Case cases[] = {{1, 1, 3}, {21, 1, 23}, {22, 1, 24}, {23, 2, 3}, {44, 2, 24}, {66, 3, 24}, {88, 4, 24}};
  DefinitionSpec spec;
  for (const Case& c : cases) spec.fields.push_back({.name = "F" + std::to_string(c.row), .row = c.row});
  FormDefinition form = loaded(spec);
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    EXPECT_EQ(form.fields[i + 1].page, cases[i].page) << "row " << cases[i].row;
    EXPECT_EQ(form.fields[i + 1].screenRow, cases[i].screenRow) << "row " << cases[i].row;
  }
}

TEST_F(FormDefinitionTest, EmptyLinesTakeNoPositionInTheirList) {
  DefinitionSpec spec;
  spec.fields = {{.name = "A", .derivation = "B * 2"},
                 {.name = "B", .mandatoryMessage = "   "},
                 {.name = "C", .derivation = "A + 1", .userEntry = "A > 0", .mandatoryMessage = "Enter C"}};
  FormDefinition form = loaded(spec);
  EXPECT_EQ(form.fields[1].userEntryFormula, 0);
  EXPECT_EQ(form.fields[2].userEntryFormula, 0);
  EXPECT_EQ(form.fields[3].userEntryFormula, 1);
  EXPECT_EQ(form.userEntryFormulas, std::vector<std::string>{"A > 0"});
  EXPECT_EQ(form.fields[1].derivationLine, 1);
  EXPECT_EQ(form.fields[2].derivationLine, 0);
  EXPECT_EQ(form.fields[3].derivationLine, 2);
  EXPECT_EQ(form.derivationLines, (std::vector<std::string>{"B * 2", "A + 1"}));
  EXPECT_EQ(form.fields[2].mandatoryMessage, 0);  // blanks only count as empty
  EXPECT_EQ(form.fields[3].mandatoryMessage, 1);
  EXPECT_TRUE(form.mandatoryFormulas.empty());
}

TEST_F(FormDefinitionTest, FieldAttributesBecomeDescriptorMembers) {
  DefinitionSpec spec;
  // Twelve fields, so that the last one needs an index number of two digits.
  for (int i = 1; i <= 12; ++i) spec.fields.push_back({.name = "F" + std::to_string(i)});
  // The blank after the name and the small letters of the type are deliberate: both must be gone
  // after loading.
  spec.fields[0] = {.name = "Amount ",
                    .type = "fixed point",
                    .row = 5,
                    .column = 30,
                    .width = 12,
                    .length = 8,
                    .indexed = "Yes",
                    .entry = "No",
                    .mandatory = "Yes",
                    .style = "Alternate",
                    .decimals = "2"};
  spec.fields[1] = {.name = "Memo",
                    .type = "TEXT BLOCK",
                    .width = 20,
                    .length = 60,
                    .mandatory = "If",
                    .unique = "Yes",
                    .style = "Hidden",
                    .extraLines = 2};
  spec.fields[2] = {.name = "Code", .type = "FORMATTED TEXT", .length = 6, .unique = "Yes", .mask = "##-##"};
  // "Nah" is neither "Yes" nor the formula word, so the field is not mandatory. The extra lines
  // are given to a type that has none and must be dropped.
  spec.fields[3] = {.name = "Count", .type = "INTEGER", .length = 8, .mandatory = "Nah", .extraLines = 9};
  spec.fields[11] = {.name = "Last", .indexed = "Yes"};
  FormDefinition form = loaded(spec);

  const FieldDescriptor& amount = form.fields[1];
  EXPECT_EQ(amount.name, "AMOUNT");
  EXPECT_EQ(amount.typeName, "FIXED POINT");
  EXPECT_EQ(amount.keyClass, 'N');
  EXPECT_EQ(amount.indexed, 'Y');
  // The number in the file name is the position of the field in the form, not its rank among the
  // indexed ones: "Last" is the second indexed field but gets CUSTOMER.12.
  EXPECT_EQ(amount.indexFile, "CUSTOMER.1");
  EXPECT_EQ(amount.decimals, 2);
  // One entry setting fills two members that must agree: "No" gives 0 and 'N', while the default
  // of Memo gives 1 and 'Y'.
  EXPECT_EQ(amount.enterable, 0);
  EXPECT_EQ(amount.entryCode, 'N');
  EXPECT_EQ(amount.mandatorySetting, kAlwaysMandatory);
  EXPECT_EQ(amount.screenColumn, 30);
  EXPECT_EQ(amount.displayWidth, 12);
  EXPECT_EQ(amount.length, 8);
  EXPECT_EQ(amount.state, 1);
  EXPECT_EQ(amount.styleCode, 'A');
  EXPECT_EQ(amount.styleColour, settings.colours.alternateFieldColour);
  EXPECT_EQ(amount.hiddenDisplay, ' ');

  const FieldDescriptor& memo = form.fields[2];
  EXPECT_EQ(memo.keyClass, 'T');
  EXPECT_EQ(memo.extraLines, 2);
  EXPECT_EQ(memo.decimals, 0);
  EXPECT_EQ(memo.enterable, 1);
  EXPECT_EQ(memo.entryCode, 'Y');
  EXPECT_EQ(memo.mandatorySetting, kMandatoryByFormula);
  // A hidden field keeps the normal field colour; only hiddenDisplay marks it.
  EXPECT_EQ(memo.hiddenDisplay, kHiddenStyle);
  EXPECT_EQ(memo.styleColour, settings.colours.fieldColour);
  EXPECT_EQ(memo.indexed, 'N');
  // Without an index the file name stays empty, though the field has a position it could be built
  // from.
  EXPECT_EQ(memo.indexFile, "");

  EXPECT_EQ(form.fields[3].editMask, padText("##-##", 20));
  EXPECT_EQ(form.fields[4].mandatorySetting, kNotMandatory);
  EXPECT_EQ(form.fields[4].extraLines, 0);  // only a text block has extra lines
  EXPECT_EQ(form.fields[12].indexFile, "CUSTOMER.12");
  EXPECT_EQ(form.uniqueField, 3);  // of several unique fields the last one counts
}

TEST_F(FormDefinitionTest, DateMasksFollowTheDateSeparator) {
  DefinitionSpec spec;
  // Both fields have the same mask, and only the DATE field may be changed by the setting.
  spec.fields = {{.name = "Due", .type = "DATE", .length = 8, .mask = "##/##/##"},
                 {.name = "Ref", .length = 8, .mask = "##/##/##"}};
  dir.write("DUE.DEF", spec.bytes());
  settings.dashDateSeparator = true;
  FormDefinition form = *FormDefinition::read(files, "", "DUE", settings).form;
  EXPECT_EQ(form.fields[1].editMask, padText("?\?-?\?-??", 20));
  EXPECT_EQ(form.fields[2].editMask, padText("##/##/##", 20));
}

TEST_F(FormDefinitionTest, SystemEntriesFollowTheFields) {
  DefinitionSpec spec;
  spec.fields = {{.name = "Name"}};
  FormDefinition form = loaded(spec);
  // One field and three system entries make four. fieldCount leaves the system entries out, size
  // includes them.
  ASSERT_EQ(form.fields.size(), 4);
  const char* names[] = {"CUR_FLD", "SEQUENCE", "RECORD NUMBER"};
  for (int i = 0; i < 3; ++i) {
    const FieldDescriptor& entry = form.fields[2 + i];
    EXPECT_EQ(entry.name, names[i]);
    EXPECT_EQ(entry.typeName, "INTEGER");
    EXPECT_EQ(entry.keyClass, 'N');
    EXPECT_EQ(entry.displayWidth, 19);
    EXPECT_EQ(entry.length, 0);
  }
  // The search ignores case and trailing blanks and returns a position from 1, so 0 can mean that
  // nothing was found. System entries are found like fields, behind them.
  EXPECT_EQ(form.fields.find("record number  "), 4);
  EXPECT_EQ(form.fields.find("name"), 1);
  EXPECT_EQ(form.fields.find("Town"), 0);
  EXPECT_THROW(form.fields[5], std::out_of_range);
}

TEST_F(FormDefinitionTest, ColourKindsTakeTheConfiguredColours) {
  DefinitionSpec spec;
  // The last number of a mark is its colour kind and the one before it its own attribute. Kinds 1,
  // 2 and 3 take the configured colours; 0 and the unknown 7 keep the attribute, here 0x1E and
  // 0x4F.
  spec.marks = {{3, 10, 1, 0x1E, 1}, {3, 11, 1, 0x1E, 2}, {3, 12, 2, 0x1E, 3}, {4, 1, 1, 0x1E, 0}, {4, 2, 1, 0x4F, 7}};
  settings.colours.firstAlternateText = 11;
  settings.colours.secondAlternateText = 12;
  settings.colours.blinkingText = 13;
  FormDefinition form = loaded(spec);
  ASSERT_EQ(form.colourMarks.size(), 5u);
  EXPECT_EQ(form.colourMarks[0].attribute, 11);
  EXPECT_EQ(form.colourMarks[1].attribute, 12);
  EXPECT_EQ(form.colourMarks[2].attribute, 13);
  EXPECT_EQ(form.colourMarks[2].page, 2);
  EXPECT_EQ(form.colourMarks[3].attribute, 0x1E);
  EXPECT_EQ(form.colourMarks[4].attribute, 0x4F);
}

TEST_F(FormDefinitionTest, ChoiceFieldsCarryTheirListAndAMissingListFailsTheLoad) {
  DefinitionSpec spec;
  spec.fields = {{.name = "Colour", .type = "CHOICE", .choiceFile = "COLOURS.CHO"}};
  // The definition is written directly and not through loaded(), because the same file must later
  // fail to load when its list is gone.
  dir.write("SHIRT.DEF", spec.bytes());
  dir.write("COLOURS.CHO", testing::choiceListBytes({"Red", "Green", "Blue"}, "Colours"));
  FormDefinition form = *FormDefinition::read(files, "", "SHIRT", settings).form;
  EXPECT_EQ(form.fields[1].choiceCount, 3);
  EXPECT_EQ(form.fields[1].choiceItems, (std::vector<std::string>{"Red", "Green", "Blue"}));

  // An empty list file counts as absent, so both rounds must end in the same failure, name the
  // field and give no form at all.
  for (bool empty : {true, false}) {
    if (empty)
      dir.write("COLOURS.CHO", "");
    else
      files.remove("COLOURS.CHO");
    FormLoadResult failed = FormDefinition::read(files, "", "SHIRT", settings);
    EXPECT_FALSE(failed.form);
    EXPECT_EQ(failed.failure, FormLoadResult::Failure::MissingChoiceList);
    EXPECT_EQ(failed.field, "COLOUR");
  }
  // An absent definition is told apart from an absent choice list, so the caller can name the
  // right file.
  EXPECT_EQ(FormDefinition::read(files, "", "NOFORM", settings).failure, FormLoadResult::Failure::MissingDefinition);
}

TEST_F(FormDefinitionTest, ChoiceListsReadItemsTitleAndCount) {
  dir.write("SIZES.CHO", testing::choiceListBytes({"Small", "Medium", "Large"}, "Sizes"));
  auto list = readChoiceList(files, "sizes.cho");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->items, (std::vector<std::string>{"Small", "Medium", "Large"}));
  EXPECT_EQ(list->title, padText("Sizes", 20));
  EXPECT_EQ(list->count, 3);

  // A count larger than the lines present yields the lines present.
  std::string damaged = testing::choiceListBytes({"One", "Two"}, "Numbers");
  // The count stands in the last two bytes. It now claims 30000 items while the file has two, so
  // reading must stop at the lines and not trust the number.
  damaged.replace(damaged.size() - 2, 2, integerBytes(30000));
  dir.write("NUMBERS.CHO", damaged);
  EXPECT_EQ(readChoiceList(files, "NUMBERS.CHO")->items, (std::vector<std::string>{"One", "Two"}));
  EXPECT_FALSE(readChoiceList(files, "NONE.CHO"));
  // A name of blanks only is treated as no file.
  EXPECT_FALSE(readChoiceList(files, "   "));
}

TEST_F(FormDefinitionTest, SequenceCounterLivesInTheLastEightBytes) {
  DefinitionSpec spec;
  spec.sequence = 0;
  spec.fields = {{.name = "Name"}};
  EXPECT_EQ(loaded(spec).sequenceCounter, 1);  // a counter below 1 is taken as 1
  EXPECT_EQ(readSequenceCounter(files, "CUSTOMER.DEF"), 1);

  std::string before = dir.read("CUSTOMER.DEF");
  writeSequenceCounter(files, "CUSTOMER.DEF", 17);
  std::string after = dir.read("CUSTOMER.DEF");
  ASSERT_EQ(after.size(), before.size());
  // Writing the counter may change the last eight bytes and nothing else, neither the length nor
  // the definition before them.
  EXPECT_EQ(after.substr(0, after.size() - 8), before.substr(0, before.size() - 8));
  EXPECT_EQ(getDouble(after, after.size() - 8), 17);
  EXPECT_EQ(readSequenceCounter(files, "CUSTOMER.DEF"), 17);

  // Three bytes cannot hold the eight-byte counter. Such a file is left as it is and reads as 1,
  // the lowest counter; an absent one is not created.
  dir.write("TINY.DEF", "abc");
  writeSequenceCounter(files, "TINY.DEF", 5);
  EXPECT_EQ(dir.read("TINY.DEF"), "abc");
  EXPECT_EQ(readSequenceCounter(files, "TINY.DEF"), 1);
  writeSequenceCounter(files, "ABSENT.DEF", 5);
  EXPECT_FALSE(dir.exists("ABSENT.DEF"));
}

TEST_F(FormDefinitionTest, FieldRecordsAloneForPackAndImport) {
  // A status line, a derivation and a colour mark surround the field records here, so the short
  // way of reading must step over the parts it does not return.
  DefinitionSpec spec;
  spec.statusLine = "help";
  spec.fields = {{.name = "Name", .length = 20, .derivation = "x"}, {.name = "Age", .type = "INTEGER", .length = 8}};
  spec.marks = {{1, 1, 1, 7, 0}};
  spec.recordLength = 31;
  dir.write("PEOPLE.DEF", spec.bytes());
  auto records = FormDefinition::readFieldRecords(files, "", "PEOPLE");
  ASSERT_TRUE(records);
  ASSERT_EQ(records->fields.size(), 2u);
  // These are the raw records: counted from 0, with the name still padded and in its own case,
  // unlike the descriptors of a loaded form.
  EXPECT_EQ(records->fields[1].name, padText("Age", 20));
  EXPECT_EQ(records->fields[1].length, 8);
  // The stored length is given back as it stands; 31 is also what the fields need, 3 + 20 + 8.
  EXPECT_EQ(records->recordLength, 31);
  EXPECT_FALSE(FormDefinition::readFieldRecords(files, "", "NOBODY"));
}

TEST_F(FormDefinitionTest, IndexFileNamesHaveNoBlankBeforeTheNumber) {
  EXPECT_EQ(indexFileName("CUSTOMER", 12), "CUSTOMER.12");
  EXPECT_EQ(indexFileName("RELATION", 6), "RELATION.6");
}

// A definition cut short anywhere loads what is there, without reading out of bounds.
TEST_F(FormDefinitionTest, TruncatedDefinitionsLoadWhatIsReadable) {
  DefinitionSpec spec;
  spec.statusLine = "help";
  spec.fields = {{.name = "Name", .length = 20, .derivation = "Town"}, {.name = "Town", .length = 12}};
  spec.marks = {{1, 1, 1, 7, 1}};
  std::string full = spec.bytes();
  // Every cut is tried, from no bytes to one byte short. Each must give a form marked as damaged,
  // with its three system entries in place and no more than the two fields of the spec. Even an
  // empty definition counts as damaged, not as missing.
  for (size_t size = 0; size < full.size(); ++size) {
    dir.write("CUT.DEF", full.substr(0, size));
    FormLoadResult result = FormDefinition::read(files, "", "CUT", settings);
    ASSERT_TRUE(result.form) << "size " << size;
    EXPECT_TRUE(result.damaged) << "size " << size;
    EXPECT_EQ(result.form->fields.size(), result.form->fields.fieldCount() + 3);
    EXPECT_LE(result.form->fields.fieldCount(), 2);
  }
  dir.write("CUT.DEF", full);
  EXPECT_FALSE(FormDefinition::read(files, "", "CUT", settings).damaged);
  // Cut inside the second field record: the first field is whole, the second is blank.
  size_t secondRecord = full.find("Town") - 10;
  // A record starts ten bytes before its name, so five bytes of the second one hold nothing of
  // "Town". The field count was read earlier and keeps the blank field in the list.
  dir.write("CUT.DEF", full.substr(0, secondRecord + 5));
  FormDefinition form = *FormDefinition::read(files, "", "CUT", settings).form;
  ASSERT_EQ(form.fields.fieldCount(), 2);
  EXPECT_EQ(form.fields[1].name, "NAME");
  EXPECT_EQ(form.fields[1].length, 20);
  EXPECT_EQ(form.fields[2].name, "");
  // What lies behind the cut falls back to a plain value: no record length, and the counter at 1,
  // its lowest.
  EXPECT_EQ(form.recordLength, 0);
  EXPECT_EQ(form.sequenceCounter, 1);
}

// Records written with a record length shorter than the fields would lose their ends.
TEST_F(FormDefinitionTest, ARecordLengthThatCannotHoldTheFieldsIsDamage) {
  DefinitionSpec spec;
  spec.fields = {{.name = "Name", .length = 20}, {.name = "Town", .length = 12}};
  // The fields need 3 + 20 + 12 = 35 bytes. A length of 35 or a longer 60 is accepted; 34 is one
  // byte short, and zero or a negative length is damage as well.
  for (int length : {35, 60, 34, 3, 0, -5}) {
    spec.recordLength = length;
    dir.write("LEN.DEF", spec.bytes());
    EXPECT_EQ(FormDefinition::read(files, "", "LEN", settings).damaged, length < 35) << length;
  }
}

TEST_F(FormDefinitionTest, HugeCountsInAShortFileStopAtItsEnd) {
  testing::Bytes bytes;
  for (int row = 1; row <= 88; ++row) bytes.line("");
  // 32767 claims far more field records than the single one that follows, after which the file
  // ends.
  bytes.integer(0).integer(32767).raw(testing::fieldRecordBytes({.name = "Only"}));
  dir.write("HUGE.DEF", bytes.str());
  FormDefinition form = *FormDefinition::read(files, "", "HUGE", settings).form;
  ASSERT_EQ(form.fields.fieldCount(), 1);  // the one record the file holds
  EXPECT_EQ(form.fields[1].name, "ONLY");
  EXPECT_TRUE(form.derivationLines.empty());
  EXPECT_TRUE(form.colourMarks.empty());
}

// Gives the members mostly different values, so that two of them exchanged in the layout would
// show, then checks single positions and the way back.
TEST(FieldDescriptorBytes, TheNinetyFourByteLayoutRoundTrips) {
  FieldDescriptor f;
  f.entryCode = 'Y';
  f.editMask = padText("##/##/##", 20);
  f.decimals = 2;
  f.mandatorySetting = kMandatoryByFormula;
  f.state = 1;
  // Too large for a two-byte integer, so this proves that the offset is stored and read as a long.
  f.offset = 70000;
  f.page = 3;
  f.extraLines = 4;
  f.typeName = "FIXED POINT";
  f.choiceCount = 9;
  f.keyClass = 'N';
  f.indexed = 'Y';
  f.indexFile = "CUSTOMER.12";
  f.derivationLine = 5;
  f.userEntryFormula = 6;
  f.mandatoryFormula = 7;
  f.mandatoryMessage = 8;
  f.screenRow = 24;
  f.screenColumn = 61;
  f.displayWidth = 19;
  f.length = 8;
  f.enterable = 1;
  f.styleColour = 112;
  f.hiddenDisplay = 'H';
  // A small letter, to keep the style code apart from the 'H' of hiddenDisplay in the byte before
  // it.
  f.styleCode = 'h';

  std::string b = f.toBytes();
  ASSERT_EQ(b.size(), 94u);
  EXPECT_EQ(b[0], 'Y');
  EXPECT_EQ(b.substr(1, 20), padText("##/##/##", 20));
  EXPECT_EQ(getInteger(b, 21), 2);
  EXPECT_EQ(b[23], kMandatoryByFormula);
  EXPECT_EQ(getLong(b, 26), 70000);
  EXPECT_EQ(getInteger(b, 30), 3);
  // Fourteen characters are just enough for "FORMATTED TEXT"; shorter type names are filled with
  // blanks.
  EXPECT_EQ(b.substr(34, 14), padText("FIXED POINT", 14));
  EXPECT_EQ(b[50], 'N');
  EXPECT_EQ(b[51], 'Y');
  // The file name has eleven characters in a place for twelve, so one blank follows, which
  // fromBytes must take off again.
  EXPECT_EQ(b.substr(52, 12), "CUSTOMER.12 ");
  EXPECT_EQ(getInteger(b, 64), 5);
  EXPECT_EQ(getInteger(b, 70), 8);
  // These eight bytes lie between the message number and the screen row and are written as zeros.
  EXPECT_EQ(b.substr(72, 8), std::string(8, '\0'));
  EXPECT_EQ(getInteger(b, 80), 24);
  EXPECT_EQ(getInteger(b, 86), 8);
  EXPECT_EQ(getInteger(b, 90), 112);
  EXPECT_EQ(b[92], 'H');
  EXPECT_EQ(b[93], 'h');

  // Comparing bytes covers the whole record at once, including members that have no check of their
  // own above.
  EXPECT_EQ(FieldDescriptor::fromBytes(b).toBytes(), b);
  FieldDescriptor back = FieldDescriptor::fromBytes(b);
  EXPECT_EQ(back.typeName, "FIXED POINT");
  EXPECT_EQ(back.indexFile, "CUSTOMER.12");
  // The length stands at byte 86, beyond the 40 bytes given, so it must come out as 0 and not be
  // read past the end.
  EXPECT_EQ(FieldDescriptor::fromBytes(b.substr(0, 40)).length, 0);  // a short buffer reads as zeros
}

}  // namespace
}  // namespace kl
