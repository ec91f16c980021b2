// The sample application in a real terminal: two customers deleted on the entry screen,
// then "Pack customers" from the Maintenance menu. The deleted customers are gone, the
// others keep their order, and every index of the form agrees with the packed data.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <thread>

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

// The status and the name of every customer, in record order.
std::vector<std::pair<char, std::string>> customers(FileSystem& files) {
  FormDefinition form = *FormDefinition::read(files, "", "CUSTOMER", FormLoadSettings{}).form;
  testing::StorageReportLog report;
  IndexStore indexes(files, report);
  FormRecords records(files, form, indexes);
  std::vector<std::pair<char, std::string>> all;
  for (int32_t n = 1; n <= records.recordCount(); ++n) {
    Record r;
    char status = records.readRecord(n, r);
    all.emplace_back(status, r.values[1]);
  }
  return all;
}

TEST(SamplePack, CustomersDeletedOnTheEntryScreenArePackedAwayFromTheMenu) {
  testing::TempDirectory dir;
  testing::copyBuiltSample(dir.path());
  PosixFileSystem files(dir.path(), {});
  auto deleted = [](const std::vector<std::pair<char, std::string>>& all) {
    return std::count_if(all.begin(), all.end(), [](const auto& r) { return r.first == kDeletedRecord; });
  };
  const auto shipped = customers(files);

  testing::TmuxSession term("KLP=harbour ./KL", dir.path());
  ASSERT_TRUE(term.waitFor("Harbour Supplies Ltd", 15000)) << term.capture();
  ASSERT_TRUE(term.waitFor("1   Customers")) << term.capture();
  term.sendKeys("1", true);
  ASSERT_TRUE(term.waitFor("New Record")) << term.capture();
  // The last two customers: F4 steps back to each, F7 and y delete it.
  for (size_t number : {shipped.size(), shipped.size() - 1}) {
    std::string record = "Record " + std::to_string(number);
    term.sendKeys("F4");
    ASSERT_TRUE(term.waitFor(record + " of ")) << term.capture();
    term.sendKeys("F7");
    ASSERT_TRUE(term.waitFor("Delete this record ? (y/n)")) << term.capture();
    term.sendKeys("y", true);
    ASSERT_TRUE(term.waitFor(record + " deleted")) << term.capture();
  }
  term.sendKeys("Escape");
  ASSERT_TRUE(term.waitFor("7   Maintenance")) << term.capture();
  const auto beforePack = customers(files);
  ASSERT_EQ(deleted(beforePack), deleted(shipped) + 2);
  std::vector<std::pair<char, std::string>> kept;
  std::copy_if(beforePack.begin(), beforePack.end(), std::back_inserter(kept),
               [](const auto& r) { return r.first == kLiveRecord; });

  term.sendKeys("7", true);
  ASSERT_TRUE(term.waitFor("1   Pack customers")) << term.capture();
  term.sendKeys("1", true);
  // The pack has ended when the data file has shrunk and its copy is gone.
  const uint64_t size = files.fileSize("CUSTOMER.DAT").value_or(0);
  for (int i = 0; i < 200 && (files.exists("CUSTOMER.PAK") || files.fileSize("CUSTOMER.DAT") == size); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(term.waitFor("1   Pack customers")) << term.capture();
  term.sendKeys("Escape");
  ASSERT_TRUE(term.waitForGone("1   Pack customers")) << term.capture();
  term.sendKeys("Escape");
  ASSERT_TRUE(term.waitFor("Finished (y/n)")) << term.capture();
  term.sendKeys("y", true);
  ASSERT_TRUE(term.waitFor("Thank you for using Kelvane")) << term.capture();

  EXPECT_FALSE(files.exists("CUSTOMER.PAK"));
  EXPECT_EQ(customers(files), kept);
  FormDefinition form = *FormDefinition::read(files, "", "CUSTOMER", FormLoadSettings{}).form;
  testing::IndexAgreement agreement = testing::compareIndexes(files, form);
  EXPECT_TRUE(agreement.agrees()) << agreement.describe();
}

}  // namespace
}  // namespace kl
