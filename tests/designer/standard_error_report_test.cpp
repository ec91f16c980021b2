#include "tools/kldesign/standard_error_report.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kl {
namespace {

// Only what went wrong reaches standard error, each named, and it is counted so that the
// build fails.
TEST(StandardErrorReport, NamesEachInconsistentIndexAndKeepsProgressQuiet) {
  std::ostringstream err;
  design::StandardErrorReport report(err);
  report.rebuildingDirectories("Rebuilding");
  report.listingTitle("Customers");
  report.indexingRecord("NAME", 1, 2);
  EXPECT_EQ(err.str(), "");
  report.inconsistentIndex("CUSTOMER.1");
  report.inconsistentIndex("ORDERS\xFF.2");
  EXPECT_EQ(err.str(),
            "kldesign: inconsistent index file CUSTOMER.1\nkldesign: inconsistent index file ORDERS\u00a0.2\n");
  EXPECT_EQ(report.inconsistentIndexes(), 2);
}

}  // namespace
}  // namespace kl
