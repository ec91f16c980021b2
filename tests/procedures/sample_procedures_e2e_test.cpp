// The sample application's procedures in a real terminal: "Interest table" runs from the
// menus, shows its status, pauses on Enter, chains to "Interest summary", and stops on Esc;
// "Price rise" rewrites every product, and the files agree afterwards.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <sstream>
#include <thread>

#include "main/storage/field_values.h"
#include "main/storage/form_definition.h"
#include "main/storage/form_records.h"
#include "main/storage/index_store.h"
#include "platform/posix_file_system.h"
#include "tests/faults/store_checks.h"
#include "tests/support/shipped_files.h"
#include "tests/support/storage_report_log.h"
#include "tests/support/temp_directory.h"
#include "tests/support/tmux_session.h"

namespace kl {
namespace {

class SampleProcedures : public ::testing::Test {
 protected:
  // Starts the program on a copy of the sample and goes through the menus to the list of
  // procedures, where the tests begin. Each key waits for the screen it belongs to, since the
  // terminal runs on its own time and a key sent early could reach the wrong menu.
  void SetUp() override {
    testing::copyBuiltSample(dir.path());
    term = std::make_unique<testing::TmuxSession>("KLP=harbour ./KL", dir.path());
    ASSERT_TRUE(term->waitFor("5   Reports", 15000)) << term->capture();
    term->sendKeys("5", true);
    ASSERT_TRUE(term->waitFor("8   Earlier reports")) << term->capture();
    term->sendKeys("9", true);
    term->sendKeys("Enter");
    ASSERT_TRUE(term->waitFor("1   Interest table")) << term->capture();
  }

  // Row 7, where the status box shows its line.
  std::string statusLine() {
    std::istringstream screen(term->capture());
    std::string line;
    // The body is empty on purpose: each getline replaces the line before it, so the seventh pass
    // leaves row 7.
    for (int row = 1; row <= 7 && std::getline(screen, line); ++row) {
    }
    return line;
  }

  // Declared before the terminal session and so destroyed after it: the program's directory still
  // exists while the session is being closed.
  testing::TempDirectory dir;
  std::unique_ptr<testing::TmuxSession> term;
};

TEST_F(SampleProcedures, InterestTableShowsItsStatusPausesAndChains) {
  term->sendKeys("1", true);
  // 1015 is 1000 with 1.5% added, the first month of the year that ends at 1195.63.
  ASSERT_TRUE(term->waitFor("Month 1 balance 1015 under 1,100")) << term->capture();
  EXPECT_TRUE(term->waitFor("Running")) << term->capture();
  term->sendKeys("Enter");
  ASSERT_TRUE(term->waitFor("Paused")) << term->capture();
  EXPECT_TRUE(term->waitFor("* Press any key to continue")) << term->capture();
  std::string month = statusLine();
  // Long enough for the month to change if the loop were still running; the two readings of row 7
  // must be the same.
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  EXPECT_EQ(statusLine(), month) << "no month passes while it is paused";
  term->sendKeys("x", true);
  ASSERT_TRUE(term->waitFor("Running")) << term->capture();
  ASSERT_TRUE(term->waitFor("Month 12 balance 1195.63 over 1,100", 10000)) << term->capture();
  // This line comes from the chained procedure: 195.63 gained on 1000 is 19.56%.
  ASSERT_TRUE(term->waitFor("A year at 1.5% a month adds 19.56 %", 5000)) << term->capture();
  ASSERT_TRUE(term->waitFor("F3=Search  F5=Again  F10=Print  Esc=Exit", 5000)) << "LIST VARIABLES shows the listing\n"
                                                                               << term->capture();
  EXPECT_TRUE(term->waitFor(" PERCENT........................................... 19.56")) << term->capture();
  // The listing is open in the viewer, and Esc closes it. The menu coming back shows that the
  // procedure has ended, so its file can be read.
  term->sendKeys("Escape");
  ASSERT_TRUE(term->waitFor("1   Interest table", 5000)) << term->capture();
  std::string listing = dir.read("PROCVAR.R1");
  EXPECT_NE(listing.find(" Global Number..................................... 1195.63\r\n"), std::string::npos)
      << listing;
  EXPECT_NE(listing.find(" PERCENT........................................... 19.56\r\n"), std::string::npos)
      << listing;
}

TEST_F(SampleProcedures, EscStopsTheInterestTable) {
  term->sendKeys("1", true);
  // Waiting for the second month makes sure that the loop is under way when Esc arrives.
  ASSERT_TRUE(term->waitFor("Month 2 balance")) << term->capture();
  term->sendKeys("Escape");
  ASSERT_TRUE(term->waitFor("1   Interest table")) << term->capture();
  // LIST VARIABLES in the chained procedure writes this file, so its absence shows that Esc ended
  // the chain too, not just the loop.
  EXPECT_FALSE(dir.exists("PROCVAR.R1")) << "the chained procedure never ran";
  EXPECT_TRUE(term->waitForGone("Running")) << term->capture();
}

// The live products of a data directory: price, VAT rate, VAT amount and price with VAT
// by record.
std::map<int32_t, std::array<double, 4>> prices(const std::string& directory) {
  PosixFileSystem files(directory, {});
  FormDefinition form = *FormDefinition::read(files, "", "PRODUCT", FormLoadSettings{}).form;
  testing::StorageReportLog report;
  IndexStore indexes(files, report);
  FormRecords records(files, form, indexes);
  std::map<int32_t, std::array<double, 4>> out;
  Record r;
  for (int32_t n = 1; n <= records.recordCount(); ++n) {
    // Record numbers start at 1 and run through the whole file, including records that are no
    // longer live; those are left out of the map.
    if (records.readRecord(n, r) != kLiveRecord) continue;
    auto number = [&](const char* name) {
      // find() counts fields from 1 and the values are held from 0, hence the subtraction. The
      // name must be a field of the form. A blank number is taken as 0.
      return storedNumber(r.values[size_t(form.fields.find(name) - 1)]).value_or(0);
    };
    out[n] = {number("PRICE"), number("VAT RATE"), number("VAT AMOUNT"), number("PRICE INC VAT")};
  }
  return out;
}

TEST_F(SampleProcedures, PriceRiseRewritesEveryProductWithItsDerivedFields) {
  std::map<int32_t, std::array<double, 4>> before = prices(dir.path());
  term->sendKeys("2", true);
  ASSERT_TRUE(term->waitFor("56 prices raised by 5%", 10000)) << term->capture();
  // The message appears while the procedure may still be at work; the menu shows that it has
  // ended, and only then are the files read again.
  ASSERT_TRUE(term->waitFor("1   Interest table", 5000)) << term->capture();
  std::map<int32_t, std::array<double, 4>> after = prices(dir.path());
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [record, old] : before) {
    // Together with the equal sizes, at() proves that the same records are live as before, since
    // it throws for a missing one. For an old price of 1.50 the product is 157.5, which gives
    // 1.58; the added 1e-7 lifts products that binary arithmetic leaves just below the half.
    const auto& [price, rate, vat, withVat] = after.at(record);
    // Round(x, 2) rounds the decimal digits of x, halves upwards.
    EXPECT_NEAR(price, std::round(old[0] * 105 + 1e-7) / 100, 1e-9) << "record " << record;
    // The tolerance allows a difference of one hundredth from rounding, with a little over for
    // binary fractions.
    EXPECT_NEAR(price + vat, withVat, 0.011) << "the price with VAT follows, record " << record;
    // The amount is worked out here for rate 1 alone, at 17.5%: a price of 10 must carry 1.75.
    if (rate == 1) {
      EXPECT_NEAR(vat, std::round(price * 17.5) / 100, 0.011) << "the VAT follows, record " << record;
    }
  }
  // Rewriting a record may also change its index entries, so the indexes on disk are compared with
  // the records.
  PosixFileSystem files(dir.path(), {});
  testing::IndexAgreement agreement =
      testing::compareIndexes(files, *FormDefinition::read(files, "", "PRODUCT", FormLoadSettings{}).form);
  EXPECT_TRUE(agreement.agrees()) << agreement.describe();
}

}  // namespace
}  // namespace kl
