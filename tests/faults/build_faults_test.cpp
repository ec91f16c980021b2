// kldesign build into a directory that already holds an application, stopped at every
// change. A full disk leaves the target as it was; after a crash, what the next build
// does first (putting back what was moved) leaves it as it was too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "platform/posix_file_system.h"
#include "tests/designer/design_fixtures.h"
#include "tests/faults/fault_loop.h"
#include "tools/kldesign/application.h"
#include "tools/kldesign/dump_command.h"

namespace kl {
namespace {

using testing::FaultKind;

struct BuildCase {
  const char* name;
  std::function<void(testing::SourceTree&)> change;  // the sources of the second build
  const char* file;                                  // a file the second build changes
  const char* shows;                                 // what its dump then shows
};
void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.name; }

const BuildCase kCases[] = {
    {"newRecordsAndAProcedure",
     [](testing::SourceTree& t) {
       t.add("app", "customer.form", testing::smallCustomerForm("The customer's name", true));
       t.add("app", "more.proc", "procedure MORE\ntitle More\nstatements\nBEEP\nend statements\n");
     },
     "PROC.DIR", "\"More\" | MORE"},
    // The data stays, NAME loses its index and TERMS gains one.
    {"anotherIndex",
     [](testing::SourceTree& t) {
       std::string form = testing::smallCustomerForm("Name", false);
       form.replace(form.find("field NAME\n  indexed\n"), 21, "field NAME\n");
       t.add("app", "customer.form", form + "  indexed\n");
     },
     "CUSTOMER.3", "\"Net 30\" : 2"},
};

class BuildFaults : public ::testing::TestWithParam<std::tuple<BuildCase, FaultKind>> {
 protected:
  std::vector<std::string> folders() { return {testing::projectFolder("data/system"), tree.folder("app")}; }
  std::string target() { return dir.path() + "/target"; }
  size_t foldersBeside() { return size_t(std::distance(std::filesystem::directory_iterator(dir.path()), {})); }

  testing::SourceTree tree;
  testing::TempDirectory dir;
};

TEST_P(BuildFaults, LeaveTheTargetAsItWas) {
  const auto& c = std::get<0>(GetParam());
  const auto kind = std::get<1>(GetParam());
  testing::addSmallApplication(tree, "app", testing::smallCustomerForm("Name", true));
  testing::buildFolders(folders(), target());
  c.change(tree);
  const auto before = testing::snapshot(target());
  testing::buildFolders(folders(), target());
  const auto after = testing::snapshot(target());
  PosixFileSystem disk(dir.path());

  testing::FaultLoop loop;
  // A build that got through before its cleanup did is undone for the next run.
  loop.prepare = [&] { testing::restoreSnapshot(target(), before); };
  loop.operation = [&](FileSystem& files) { testing::buildFolders(files, folders(), "target"); };
  loop.check = [&](const testing::FaultRun& run) {
    // What the next build does first; a build that got through may have left a folder.
    design::recoverInterruptedBuild(disk, "target");
    auto left = testing::snapshot(target());
    if (kind == FaultKind::Crash)
      ASSERT_TRUE(left == before || left == after) << "the target is neither the old nor the new one";
    else if (run.returned)
      ASSERT_TRUE(left == after) << "the target differs from a complete build";
    else
      ASSERT_TRUE(left == before) << "the target changed";
    ASSERT_EQ(foldersBeside(), 1u) << "a folder of the build was left beside the target";
  };
  EXPECT_GT(testing::runFaultLoop(disk, kind, loop), 20);  // the build made that many changes
  PosixFileSystem files(target());
  EXPECT_NE(design::dumpFile(files, c.file).find(c.shows), std::string::npos) << design::dumpFile(files, c.file);
}

INSTANTIATE_TEST_SUITE_P(Cases, BuildFaults, testing::everyFault(kCases), testing::FaultCaseName());

}  // namespace
}  // namespace kl
