// The sample application in a real terminal: a dBASE III file of products, laid out here
// byte by byte (a deleted record, a memo field, a UTF-8 supplier name), is first reported
// on and then imported into Products from the Maintenance menu; one of the new products
// is found through its index on the entry screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bytes.h"
#include "tests/e2e/sample_steps.h"
#include "tests/support/shipped_files.h"
#include "tests/support/temp_directory.h"

namespace kl {
namespace {

struct DbaseColumn {
  std::string name;  // at most 10 characters
  char type;
  int length, decimals;
};

// A dBASE III file as the published layout has it: the 32-byte file header (version,
// date, record count, header and record lengths), one 32-byte descriptor per column, the
// terminator 13, the records (a deletion flag, then each value padded to its width:
// numbers and memo block numbers to the right, everything else to the left) and the
// end-of-file byte 26.
std::string dbaseFile(const std::vector<DbaseColumn>& columns, const std::vector<std::vector<std::string>>& rows,
                      const std::vector<bool>& deleted) {
  int recordLength = 1;
  for (const DbaseColumn& c : columns) recordLength += c.length;
  std::string file = std::string("\x03\x7c\x01\x01", 4) + longBytes(static_cast<int32_t>(rows.size())) +
                     integerBytes(static_cast<int>(32 + 32 * columns.size() + 1)) + integerBytes(recordLength) +
                     std::string(20, '\0');
  for (const DbaseColumn& c : columns) {
    std::string descriptor(32, '\0');
    putBytes(descriptor, 0, c.name);
    descriptor[11] = c.type;
    descriptor[16] = static_cast<char>(c.length);
    descriptor[17] = static_cast<char>(c.decimals);
    file += descriptor;
  }
  file += '\r';
  for (size_t r = 0; r < rows.size(); ++r) {
    file += deleted[r] ? '*' : ' ';
    for (size_t i = 0; i < columns.size(); ++i) {
      const std::string& value = rows[r][i];
      const size_t width = static_cast<size_t>(columns[i].length);
      bool right = columns[i].type == 'N' || columns[i].type == 'F' || columns[i].type == 'M';
      file += right ? std::string(width - value.size(), ' ') + value : padText(value, width);
    }
  }
  return file + '\x1a';
}

// The fields of Products in their order: five texts of the form's lengths, the numbers
// (8 bytes each in the form whatever their dBASE width), the text REORDER and the stock
// value; the memo field is left out by the import.
const std::vector<DbaseColumn> kProductColumns = {
    {"CODE", 'C', 7, 0},       {"DESCRIPT", 'C', 30, 0}, {"CATEGORY", 'C', 20, 0}, {"UNIT", 'C', 12, 0},
    {"SUPPLIER", 'C', 24, 0},  {"WEIGHT", 'F', 8, 3},    {"PRICE", 'N', 10, 2},    {"VATRATE", 'N', 1, 0},
    {"VATAMOUNT", 'N', 10, 2}, {"PRICEVAT", 'N', 10, 2}, {"COST", 'N', 10, 2},     {"MARGIN", 'N', 5, 1},
    {"INSTOCK", 'N', 6, 0},    {"REORDERAT", 'N', 6, 0}, {"REORDER", 'C', 9, 0},   {"STOCKVALUE", 'N', 12, 2},
    {"NOTES", 'M', 10, 0}};

TEST(SampleDbaseImport, TheStructureReportThenTheImportAndTheProductIsFoundOnTheEntryScreen) {
  testing::TempDirectory dir;
  testing::copyBuiltSample(dir.path());
  dir.write("PRODUCTS.DBF",
            dbaseFile(kProductColumns,
                      {{"ZZ-0101", "Imported teak cleat", "Deck hardware", "each", "Caf\xC3\xA9 Marine", "0.400",
                        "12.50", "1", "2.19", "14.69", "7.00", "44.0", "30", "10", "No", "210.00", "1"},
                       {"ZZ-0102", "Withdrawn item", "Tools", "each", "Nobody", "1.000", "1.00", "1", "0.18", "1.18",
                        "0.50", "50.0", "0", "0", "No", "0.00", ""},
                       {"ZZ-0103", "Imported bronze shackle", "Deck hardware", "each", "Acme", "0.125", "6.25", "1",
                        "1.09", "7.34", "4.29", "31.4", "92", "10", "No", "394.68", ""}},
                      {false, true, false}));

  testing::TmuxSession term("KLP=harbour ./KL", dir.path());
  ASSERT_TRUE(term.waitFor("7   Maintenance", 15000)) << term.capture();
  ASSERT_TRUE(testing::pick(term, "7", "5   Import data")) << term.capture();
  ASSERT_TRUE(testing::pick(term, "5", "1   dBASE Files")) << term.capture();
  ASSERT_TRUE(testing::pick(term, "1", "1   Structure Report")) << term.capture();
  ASSERT_TRUE(testing::pick(term, "1", "dBASE file name :")) << term.capture();
  term.sendKeys("PRODUCTS.DBF", true);
  term.sendKeys("Enter");

  // The report in the viewer: the form type and length that take each field.
  ASSERT_TRUE(term.waitFor("Structure of the dBASE file PRODUCTS.DBF")) << term.capture();
  for (const char* line :
       {"     DESCRIPT        TEXT               30", "     WEIGHT          FLOATING PT        8       3",
        "     PRICE           FIXED POINT        10      2", "     INSTOCK         INTEGER            6"})
    EXPECT_NE(term.capture().find(line), std::string::npos) << line << "\n" << term.capture();
  term.sendKeys("PageDown");
  ASSERT_TRUE(term.waitFor("Records in the file : 3")) << term.capture();
  EXPECT_TRUE(term.waitFor("     NOTES           (not imported)     10")) << term.capture();
  EXPECT_TRUE(term.waitFor("This file has memo fields.")) << term.capture();

  // Esc leaves the viewer for the menus as they were, the import kinds on top: nothing of
  // the report or of the viewer's key line stays behind.
  term.sendKeys("Escape");
  ASSERT_TRUE(term.waitForGone("F10=Print")) << term.capture();
  ASSERT_TRUE(term.waitFor("1   dBASE Files")) << term.capture();
  EXPECT_EQ(term.capture().find("FIXED POINT"), std::string::npos) << term.capture();
  EXPECT_TRUE(term.waitFor("1   Pack customers")) << term.capture();

  ASSERT_TRUE(testing::pick(term, "1", "2   dBASE Import")) << term.capture();
  ASSERT_TRUE(testing::pick(term, "2", "Form to import into")) << term.capture();
  ASSERT_TRUE(testing::importIntoProducts(term, "PRODUCTS.DBF")) << term.capture();

  // Appended after the sample's products: the live records only, the numbers as DOUBLEs,
  // the memo left out; the pack rebuilt every index with them.
  const std::string data = dir.read("PRODUCT.DAT");
  EXPECT_EQ(data.find("ZZ-0102"), std::string::npos);
  const size_t at = data.find("ZZ-0103");
  ASSERT_NE(at, std::string::npos);
  std::string expected = std::string("L\0\0", 3) + "ZZ-0103" + padText("Imported bronze shackle", 30) +
                         padText("Deck hardware", 20) + padText("each", 12) + padText("Acme", 24);
  for (double n : {0.125, 6.25, 1.0, 1.09, 7.34, 4.29, 31.4, 92.0, 10.0}) expected += doubleBytes(n);
  expected += padText("No", 9) + doubleBytes(394.68);
  EXPECT_EQ(data.substr(at - 3), expected);
  EXPECT_EQ(testing::productIndexFaults(dir.path()), "");

  ASSERT_TRUE(testing::leaveImportMenus(term)) << term.capture();
  ASSERT_TRUE(testing::findProduct(term, "imported t*", "Imported teak cleat")) << term.capture();
  EXPECT_TRUE(term.waitFor("ZZ-0101")) << term.capture();
  EXPECT_TRUE(term.waitFor("Café Marine")) << term.capture();
  EXPECT_TRUE(term.waitFor("12.50")) << term.capture();
}

}  // namespace
}  // namespace kl
