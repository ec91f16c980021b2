// The sample application in a real terminal: a CSV of products written by Python's csv
// module (quoted delimiters and quotes inside values) is imported into Products from the
// Maintenance menu, and one of the new products is found through its index on the entry
// screen.
#include <gtest/gtest.h>

#include <cstdlib>

#include "main/storage/form_definition.h"
#include "platform/posix_file_system.h"
#include "tests/faults/store_checks.h"
#include "tests/support/shipped_files.h"
#include "tests/support/temp_directory.h"
#include "tests/support/tmux_session.h"

namespace kl {
namespace {

TEST(SampleImport, ProductsFromACsvFileAreFoundOnTheEntryScreen) {
  testing::TempDirectory dir;
  testing::copyBuiltSample(dir.path());
  // Code, description, category, unit, supplier, weight, price, VAT rate, VAT, price with
  // VAT, cost, margin, in stock, reorder level, reorder, stock value.
  dir.write("make.py", R"(import csv
with open('PRODUCTS.CSV', 'w', newline='') as f:
  w = csv.writer(f)
  w.writerow(['ZZ-0001', 'Imported brass hinge', 'Hardware', 'each', 'Acme Ltd', 0.25, 4.5, 1, 0.9, 5.4, 2, 55, 100, 20, 'No', 450])
  w.writerow(['ZZ-0002', 'Imported rope, 10 m', 'Rope and cordage', 'metre', 'Sea "Best" Co', 1.5, 12, 1, 2.4, 14.4, 6, 50, 7, 5, 'No', 84])
)");
  ASSERT_EQ(std::system(("cd '" + dir.path() + "' && /usr/bin/python3 make.py").c_str()), 0);

  testing::TmuxSession term("KLP=harbour ./KL", dir.path());
  ASSERT_TRUE(term.waitFor("7   Maintenance", 15000)) << term.capture();
  term.sendKeys("7", true);
  term.sendKeys("Enter");
  ASSERT_TRUE(term.waitFor("5   Import data")) << term.capture();
  term.sendKeys("5", true);
  term.sendKeys("Enter");
  ASSERT_TRUE(term.waitFor("2   Delimited Text Import")) << term.capture();
  term.sendKeys("2", true);
  term.sendKeys("Enter");
  ASSERT_TRUE(term.waitFor("Form to import into (Enter = choose)")) << term.capture();
  term.sendKeys("Enter");
  ASSERT_TRUE(term.waitFor("3   Products")) << term.capture();
  term.sendKeys("3", true);
  term.sendKeys("Enter");
  ASSERT_TRUE(term.waitFor("    Products")) << term.capture();
  term.sendKeys("PRODUCTS.CSV", true);
  term.sendKeys("F2");
  // The import has ended when the menu of import kinds is back.
  ASSERT_TRUE(term.waitForGone("Form to import into", 15000)) << term.capture();
  ASSERT_TRUE(term.waitFor("4   ASCII Line Import")) << term.capture();
  PosixFileSystem files(dir.path(), {});
  FormDefinition form = *FormDefinition::read(files, "", "PRODUCT", FormLoadSettings{}).form;
  EXPECT_EQ(testing::compareIndexes(files, form).describe(), "");

  term.sendKeys("Escape");
  ASSERT_TRUE(term.waitFor("5   Import data")) << term.capture();
  term.sendKeys("Escape");
  ASSERT_TRUE(term.waitFor("2   Products")) << term.capture();
  term.sendKeys("2", true);
  term.sendKeys("Enter");
  ASSERT_TRUE(term.waitFor("Product code: two letters")) << term.capture();
  term.sendKeys("Down");
  ASSERT_TRUE(term.waitFor("What the product is")) << term.capture();
  term.sendKeys("imported r*", true);
  term.sendKeys("F3");
  // The entry screen asks before it leaves the new record's defaults.
  if (term.waitFor("Abandon the unsaved changes ? (y/n)", 2000)) term.sendKeys("y", true);
  ASSERT_TRUE(term.waitFor("Imported rope, 10 m")) << term.capture();
  EXPECT_TRUE(term.waitFor("Sea \"Best\" Co")) << term.capture();
  EXPECT_TRUE(term.waitFor("ZZ-0002")) << term.capture();
}

}  // namespace
}  // namespace kl
