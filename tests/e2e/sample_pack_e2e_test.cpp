// The sample application in a real terminal: customers deleted through the storage code,
// then "Pack customers" from the Maintenance menu. The deleted customers are gone, the
// others keep their order, and every index of the form agrees with the packed data.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "main/storage/form_definition.h"
#include "main/storage/form_records.h"
#include "main/storage/index_store.h"
#include "platform/posix_file_system.h"
#include "tests/faults/store_checks.h"
#include "tests/support/storage_report_log.h"
#include "tests/support/temp_directory.h"
#include "tests/support/tmux_session.h"

namespace kl {
namespace {

namespace fs = std::filesystem;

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

TEST(SamplePack, PackFromTheMenuLeavesTheLiveCustomersWithSoundIndexes) {
  testing::TempDirectory dir;
  fs::path demo = fs::absolute(testing::TmuxSession::binDirectory()).parent_path() / "demo";
  fs::copy(demo, dir.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::remove(dir.file("KL.CMD"));
  PosixFileSystem files(dir.path(), {});
  std::vector<std::pair<char, std::string>> kept;
  {
    FormDefinition form = *FormDefinition::read(files, "", "CUSTOMER", FormLoadSettings{}).form;
    testing::StorageReportLog report;
    IndexStore indexes(files, report);
    FormRecords records(files, form, indexes);
    std::vector<std::pair<char, std::string>> all = customers(files);
    for (size_t i = 0; i < all.size(); ++i) {
      if (all[i].first != kLiveRecord) continue;
      if (i % 4 == 3)
        ASSERT_TRUE(records.deleteRecord(int32_t(i + 1)));
      else
        kept.push_back(all[i]);
    }
    ASSERT_TRUE(report.inconsistentIndexes.empty());
  }
  const uint64_t before = files.fileSize("CUSTOMER.DAT").value_or(0);

  testing::TmuxSession term("KLP=harbour ./KL", dir.path());
  ASSERT_TRUE(term.waitFor("Harbour Supplies Ltd", 15000)) << term.capture();
  ASSERT_TRUE(term.waitFor("7   Maintenance")) << term.capture();
  term.sendKeys("7", true);
  ASSERT_TRUE(term.waitFor("1   Pack customers")) << term.capture();
  term.sendKeys("1", true);
  // The pack has ended when the data file has shrunk and its copy is gone.
  for (int i = 0; i < 200 && (files.exists("CUSTOMER.PAK") || files.fileSize("CUSTOMER.DAT") == before); ++i)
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
