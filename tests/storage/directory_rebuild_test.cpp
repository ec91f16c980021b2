#include "main/storage/directory_rebuild.h"

#include <gtest/gtest.h>

#include "main/console/message_file.h"
#include "main/storage/directory_files.h"
#include "main/storage/storage_messages.h"
#include "platform/posix_file_system.h"
#include "tests/storage/storage_fixtures.h"
#include "tests/support/storage_report_log.h"
#include "tests/support/temp_directory.h"

namespace kl {
namespace {

// The rebuild tells its caption and each title it reads, and says where each list's last
// insert went; the screen it is shown on is the shell's.
TEST(DirectoryRebuild, ReportsWhatItListsAndWhereTheLastEntryWent) {
  testing::TempDirectory dir;
  PosixFileSystem files(dir.path(), {});
  std::vector<std::string> texts(kRebuildLines);
  texts[kRebuildCaptionLine - 1] = "  Rebuilding  ";
  texts[kDefinitionPatternLine - 1] = "*.DEF";
  texts[kProcedurePatternLine - 1] = "*.PRO";
  texts[kChoiceListPatternLine - 1] = "*.CHO";
  dir.write("MESSAGES", testing::messageFileBytes({{kRebuildDirectoriesBlock, texts}}));
  for (auto [name, title] :
       {std::pair{"ORDERS.DEF", "orders"}, {"CUSTOMER.DEF", "Customers"}, {"ZOO.DEF", "Animals"}}) {
    testing::DefinitionSpec spec;
    spec.title = title;
    dir.write(name, spec.bytes());
  }
  testing::StorageReportLog report;

  DirectoryPositions positions = rebuildDirectoryFiles(files, report, "MESSAGES");

  // The directory search lists the files by name.
  EXPECT_EQ(report.titles, (std::vector<std::string>{"Rebuilding", "Customers", "orders", "Animals"}));
  EXPECT_EQ(positions, (DirectoryPositions{{"BASE.DIR", 1}}));  // "Animals" sorts first
  ASSERT_EQ(readFormDirectory(files).size(), 3u);
  EXPECT_EQ(readFormDirectory(files)[0].fileName, "ZOO");
}

}  // namespace
}  // namespace kl
