// The sample application in a real terminal: a CSV of products written by Python's csv
// module (quoted delimiters and quotes inside values) is imported into Products from the
// Maintenance menu, and one of the new products is found through its index on the entry
// screen.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/e2e/sample_steps.h"
#include "tests/support/shipped_files.h"
#include "tests/support/temp_directory.h"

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
  ASSERT_TRUE(testing::pick(term, "7", "5   Import data")) << term.capture();
  ASSERT_TRUE(testing::pick(term, "5", "2   Delimited Text Import")) << term.capture();
  ASSERT_TRUE(testing::pick(term, "2", "Form to import into")) << term.capture();
  ASSERT_TRUE(testing::importIntoProducts(term, "PRODUCTS.CSV")) << term.capture();
  EXPECT_EQ(testing::productIndexFaults(dir.path()), "");

  ASSERT_TRUE(testing::leaveImportMenus(term)) << term.capture();
  ASSERT_TRUE(testing::findProduct(term, "imported r*", "Imported rope, 10 m")) << term.capture();
  EXPECT_TRUE(term.waitFor("Sea \"Best\" Co")) << term.capture();
  EXPECT_TRUE(term.waitFor("ZZ-0002")) << term.capture();
}

}  // namespace
}  // namespace kl
