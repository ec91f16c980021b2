// kldesign export and import: values written by type, CSV quoting, the dBASE table's
// layout, the orders an export reads in, and the round trip through the menu's importer.
#include <gtest/gtest.h>

#include <map>

#include "main/admin/import_run.h"
#include "main/console/message_file.h"
#include "main/storage/form_definition.h"
#include "main/storage/form_storage.h"
#include "platform/bytes.h"
#include "platform/posix_file_system.h"
#include "tests/designer/design_fixtures.h"
#include "tests/support/shipped_files.h"
#include "tests/support/storage_report_log.h"
#include "tools/kldesign/export_values.h"
#include "tools/kldesign/record_export.h"

namespace kl {
namespace {

using design::CellFormat;
using design::FieldType;

// Numbers, dates and times are all stored as the eight bytes of a double, so one helper serves
// them all.
std::string stored(double value) { return doubleBytes(value); }

TEST(ExportedText, EachTypeAsTheSystemShowsIt) {
  Settings uk, us;
  us.dateOrder = "US";
  us.dateSeparator = 2;
  // Fifteen years to the end of 1995 are 15 * 365 + 3 = 5478 days, and 25 December is day 360 of
  // the leap year 1996.
  const double christmas96 = 5838;  // 25 December 1996, counted from 1 January 1981
  // The format is given as type, length in bytes, width and decimal places. The text block of 20
  // bytes at width 5 has four lines, whose padding shrinks to single spaces and whose empty last
  // line vanishes. The settings are held by reference, so uk and us must outlive the table.
  struct Case {
    const char* name;
    std::string stored;
    CellFormat format;
    const Settings& settings;
    std::string expected;
  } cases[] = {
      {"date, day first", stored(christmas96), {FieldType::Date, 8}, uk, "25/12/96"},
      {"date, US order and dashes", stored(christmas96), {FieldType::Date, 8}, us, "12-25-96"},
      {"time", stored(13 * 3600 + 5 * 60 + 9), {FieldType::Time, 8}, uk, "13:05:09"},
      {"integer rounds", stored(41.6), {FieldType::Integer, 8}, uk, "42"},
      {"fixed point to its places", stored(2.34567), {FieldType::FixedPoint, 8, 10, 2}, uk, "2.35"},
      {"floating point plain", stored(-1234567.25), {FieldType::FloatingPoint, 8}, uk, "-1234567.25"},
      {"blank number", std::string(8, ' '), {FieldType::Integer, 8}, uk, ""},
      {"text without padding", "Anchor  ", {FieldType::Text, 8}, uk, "Anchor"},
      {"text block lines joined", "one  two  three     ", {FieldType::TextBlock, 20, 5}, uk, "one two three"},
  };
  for (const Case& c : cases) EXPECT_EQ(design::exportedText(c.stored, c.format, c.settings), c.expected) << c.name;
}

// Made to hit the awkward cases of both formats at once: a field name and a value with commas, a
// value with quotes, a text longer than a dBASE field can be, and a second record whose number and
// date are blank.
design::ExportTable smallTable() {
  design::ExportTable table;
  table.names = {"NAME", "TOWN, COUNTY", "OWED", "OPENED"};
  table.formats = {
      {FieldType::Text, 12}, {FieldType::Text, 300}, {FieldType::FixedPoint, 8, 10, 2}, {FieldType::Date, 8}};
  table.records = {{padText("Say \"hi\"", 12), padText("Truro, Cornwall", 300), stored(12.5), stored(5838)},
                   {padText("Plain", 12), std::string(300, 'x'), std::string(8, ' '), std::string(8, ' ')}};
  return table;
}

TEST(CsvText, QuotesWhatNeedsItAndLeavesTheHeaderOut) {
  design::ExportTable table = smallTable();
  std::string csv = design::csvText(table, Settings{}, true);
  // The header obeys the same quoting rule as the values, so the name with the comma is quoted and
  // the others are not.
  EXPECT_EQ(csv.substr(0, csv.find("\r\n") + 2), "NAME,\"TOWN, COUNTY\",OWED,OPENED\r\n");
  // Inner quotes are doubled and the field is put in quotes. The amount appears as 12.5, without
  // filling up its two places.
  EXPECT_NE(csv.find("\r\n\"Say \"\"hi\"\"\",\"Truro, Cornwall\",12.5,25/12/96\r\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\r\nPlain," + std::string(300, 'x') + ",,\r\n"), std::string::npos) << "blank numbers are empty";
  // The text NAME occurs in no value, so finding it would mean that the header was written.
  EXPECT_EQ(design::csvText(table, Settings{}, false).find("NAME"), std::string::npos);
}

TEST(DbfTable, HeaderFieldsAndRecordsAsDbaseLaysThemOut) {
  std::vector<std::string> warnings;
  std::string dbf = design::dbfTable(smallTable(), Settings{}, warnings);
  // The file header and four field descriptors take 32 bytes each; stopping here keeps the offsets
  // below inside the string.
  ASSERT_GT(dbf.size(), 32u * 5);
  EXPECT_EQ(dbf[0], 3);
  EXPECT_EQ(getLong(dbf.substr(4, 4), 0), 2) << "record count";
  // The one extra byte is the mark that ends the list of fields, which makes 161 in all.
  EXPECT_EQ(getInteger(dbf.substr(8, 2), 0), 32 + 32 * 4 + 1) << "header length";
  // Fields: C 12, C 254 (cut), N with the two places the values show, D 8.
  auto field = [&dbf](int n) { return dbf.substr(size_t(32 * n), 32); };
  // A name has 11 bytes, the last a zero. Comma and space become underscores and ten characters
  // remain of the twelve.
  EXPECT_EQ(field(2).substr(0, 11), std::string("TOWN__COUN") + '\0') << "renamed to what dBASE allows";
  EXPECT_EQ(field(2)[11], 'C');
  // Read as unsigned, since 254 is negative where char is signed.
  EXPECT_EQ(uint8_t(field(2)[16]), 254);
  EXPECT_EQ(field(3)[11], 'N');
  EXPECT_EQ(field(3)[17], 2);
  EXPECT_EQ(field(4)[11], 'D');
  // Each record starts with one byte for the deletion mark. The width of the number field is taken
  // from its descriptor, as the table chooses it.
  int recordLength = 1 + 12 + 254 + uint8_t(field(3)[16]) + 8;
  EXPECT_EQ(getInteger(dbf.substr(10, 2), 0), recordLength);
  // Header, two records, and one closing byte, the end-of-file mark checked below.
  ASSERT_EQ(dbf.size(), size_t(32 + 32 * 4 + 1 + 2 * recordLength + 1));
  std::string first = dbf.substr(32 + 32 * 4 + 1, size_t(recordLength));
  // The date is the last field, and dBASE stores it as year, month and day without separators,
  // whatever date order the settings have.
  EXPECT_EQ(first.substr(first.size() - 8), "19961225");
  EXPECT_EQ(dbf.back(), '\x1A');
  bool cutNamed = false;
  // Other warnings may stand in the list, such as one for a renamed field, so all of them are
  // searched.
  for (const std::string& w : warnings)
    cutNamed |= w.find("TOWN, COUNTY (300 characters) is cut to 254") != std::string::npos;
  EXPECT_TRUE(cutNamed) << "the warning names the cut field";
}

// The built sample, restored for each test.
class SampleExport : public ::testing::Test {
 public:
  // The sample is built once for the whole suite and kept in memory; each test writes it into its
  // own directory, so imports in one test cannot reach another.
  static void SetUpTestSuite() { sample_ = new std::map<std::string, std::string>(testing::sampleSnapshot()); }
  static void TearDownTestSuite() { delete sample_; }

  // The storage is constructed while the directory is still empty; the files arrive in the
  // constructor's body, before the test itself runs. Storage holds on to files and report, so both
  // are declared before it.
  SampleExport() : files(dir.path()), storage(files, report) { testing::restoreSnapshot(dir.path(), *sample_); }

  // The live records of a form, their status and lock bytes left out, in file order.
  std::vector<std::string> liveRecords(const std::string& base) {
    // The form must exist, since the result is dereferenced without a check.
    FormDefinition f = *FormDefinition::read(files, "", base, {}).form;
    std::string data = files.readWholeFile(f.dataFile);
    std::vector<std::string> live;
    // Steps from record to record by their fixed length; the condition leaves out an incomplete
    // record at the end of the file. Status and lock take the first three bytes, so a record of 43
    // bytes contributes 40.
    for (size_t at = 0; at + size_t(f.recordLength) <= data.size(); at += size_t(f.recordLength))
      if (data[at] == 'L') live.push_back(data.substr(at + 3, size_t(f.recordLength - 3)));
    return live;
  }

  // Runs the same import as the menu, in Replace mode, so that afterwards the form holds the
  // file's records instead of both sets. The source is written into the test directory, and the
  // header flag tells the importer that the first line holds names.
  ImportOutcome importFile(const std::string& base, ImportKind kind, const std::string& bytes, bool header) {
    dir.write("SOURCE.TXT", bytes);
    ImportRequest request{kind, base, "\"Products\"", dir.file("SOURCE.TXT"), ImportMode::Replace, 0, header};
    // The importer requires someone to report progress to; this one ignores it.
    struct : ImportProgress {
      void progress(std::string_view) override {}
    } quiet;
    // The importer's texts come from KL.MSG, which the sample snapshot therefore has to include.
    return runImport(storage, request, readMessageBlock(files, "KL.MSG", kImportBlock), quiet);
  }

  testing::TempDirectory dir;
  PosixFileSystem files;
  testing::StorageReportLog report;
  FormStorage storage;
  static std::map<std::string, std::string>* sample_;
};

std::map<std::string, std::string>* SampleExport::sample_ = nullptr;

// Without an index field the records come in file order, with one in the order of its keys, and
// the last argument switches from the live records to the deleted ones. Form and field are found
// whatever the case, and the form by its title as well as by its file name.
TEST_F(SampleExport, FileOrderIndexOrderAndTheDeletedRecords) {
  design::ExportTable all = design::exportedRecords(storage, "Products", "", false);
  ASSERT_EQ(all.records.size(), liveRecords("PRODUCT").size());
  design::ExportTable byCode;
  // Catching the error here puts its own message into the failure.
  try {
    byCode = design::exportedRecords(storage, "product", "code", false);
  } catch (const design::ExportError& e) {
    FAIL() << e.message;
  }
  ASSERT_EQ(byCode.records.size(), all.records.size());
  // Column 0 is the code. Neighbours may be equal, since the test asks for order and not for
  // unique codes.
  for (size_t r = 1; r < byCode.records.size(); ++r) EXPECT_LE(byCode.records[r - 1][0], byCode.records[r][0]);
  FormDefinition f = *FormDefinition::read(files, "", "PRODUCT", {}).form;
  std::string data = files.readWholeFile(f.dataFile);
  // Counted directly from the status bytes, so the expected number does not depend on the export
  // code.
  size_t deleted = 0;
  for (size_t at = 0; at < data.size(); at += size_t(f.recordLength)) deleted += data[at] == 'D';
  EXPECT_EQ(design::exportedRecords(storage, "Products", "", true).records.size(), deleted);
}

TEST_F(SampleExport, RefusesWhatIsNotThere) {
  EXPECT_THROW(design::exportedRecords(storage, "No such form", "", false), design::ExportError);
  EXPECT_THROW(design::exportedRecords(storage, "Products", "NO FIELD", false), design::ExportError);
  EXPECT_THROW(design::exportedRecords(storage, "Products", "UNIT", false), design::ExportError) << "not indexed";
  // Deleted records can be had in file order but not through an index, so this combination is
  // refused although CODE itself is indexed.
  EXPECT_THROW(design::exportedRecords(storage, "Products", "CODE", true), design::ExportError);
}

// Exporting and importing again must leave the live records byte for byte the same and in the same
// order. Both files are made from the one table read before the first import, so a loss on the way
// through CSV cannot hide in the dBASE half.
TEST_F(SampleExport, ProductsRoundTripThroughCsvAndDbase) {
  std::vector<std::string> before = liveRecords("PRODUCT");
  design::ExportTable table = design::exportedRecords(storage, "Products", "", false);
  // The settings are read from the directory itself, so dates are written in the order in which
  // the importer will read them.
  Settings settings = design::exportSettings(files);
  ImportOutcome csv = importFile("PRODUCT", ImportKind::Delimited, design::csvText(table, settings, true), true);
  EXPECT_EQ(csv.status, ImportStatus::Imported);
  EXPECT_EQ(csv.records, int64_t(before.size()));
  EXPECT_EQ(liveRecords("PRODUCT"), before) << "through CSV";
  std::vector<std::string> warnings;
  // No header flag here, because a dBASE table describes its fields in its own header.
  ImportOutcome dbf = importFile("PRODUCT", ImportKind::Dbase, design::dbfTable(table, settings, warnings), false);
  EXPECT_EQ(dbf.status, ImportStatus::Imported);
  EXPECT_EQ(liveRecords("PRODUCT"), before) << "through dBASE";
}

}  // namespace
}  // namespace kl
