// The nodes a batch leaves for the next batch: taken back only when nothing can have
// changed the file meanwhile. Whatever changed it in between (another terminal, this
// program outside the index store, a program that takes no locks), the next batch's walk
// delivers what the file holds now, as a terminal that never kept anything walks it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "main/storage/form_storage.h"
#include "platform/bytes.h"
#include "platform/posix_file_system.h"
#include "tests/support/storage_terminal.h"
#include "tests/support/temp_directory.h"

namespace kl {
namespace {

using Terminal = testing::StorageTerminal;

const std::string kFile = "CUSTOMER.1";

// Keys 0..count-1 with records first + i, each insert an operation of its own.
void fill(Terminal& t, const std::string& file, int count, int32_t first) {
  for (int i = 0; i < count; ++i) {
    std::string key = "K" + std::to_string(1000 + i);
    t.storage.indexes.insertKey(file, 5, key + longBytes(first + i), 'T');
  }
}

std::vector<int32_t> walkInBatch(Terminal& t) {
  IndexBatch batch(t.storage.indexes);
  std::vector<int32_t> out;
  t.storage.indexes.rewindIndex(kFile, 5, 'T');
  while (int32_t r = t.storage.indexes.nextEntry(kFile, 5, " ", false)) out.push_back(r);
  return out;
}

struct KeptCase {
  const char* name;
  // Changes the file between the walker's two batches; the walker, the other terminal,
  // the data directory.
  std::function<void(Terminal&, Terminal&, const std::string&)> change;
};

class IndexKeptNodes : public ::testing::TestWithParam<KeptCase> {};

TEST_P(IndexKeptNodes, TheNextBatchWalksTheFileAsItIsNow) {
  testing::TempDirectory dir;
  Terminal walker(dir.path()), other(dir.path());
  fill(other, kFile, 400, 1);
  // A file changed a moment ago is never kept: its next change might leave its times alone.
  std::this_thread::sleep_for(std::chrono::milliseconds(80));
  std::vector<int32_t> before = walkInBatch(walker);
  ASSERT_EQ(before.size(), 400u);
  GetParam().change(walker, other, dir.path());
  Terminal fresh(dir.path());
  std::vector<int32_t> now = walkInBatch(fresh);
  EXPECT_EQ(walkInBatch(walker), now);
  EXPECT_TRUE(walker.report.inconsistentIndexes.empty());
}

// An index of the same keys and shape (so of the same size) whose records differ.
void buildTwin(Terminal& t, const std::string& name) { fill(t, name, 400, 5001); }

INSTANTIATE_TEST_SUITE_P(
    Changes, IndexKeptNodes,
    ::testing::Values(KeptCase{"Nothing", [](Terminal&, Terminal&, const std::string&) {}},
                      KeptCase{"AnotherTerminalInserts",
                               [](Terminal&, Terminal& o, const std::string&) { fill(o, kFile, 50, 900); }},
                      KeptCase{"AnotherTerminalDeletes",
                               [](Terminal&, Terminal& o, const std::string&) {
                                 o.storage.indexes.deleteKey(kFile, 5, "K1007", 8, 'T');
                               }},
                      KeptCase{"ThisProgramCopiesAnIndexOverIt",
                               [](Terminal& w, Terminal& o, const std::string&) {
                                 buildTwin(o, "TWIN.1");
                                 w.files.remove(kFile);
                                 w.files.copyFile("TWIN.1", kFile);
                               }},
                      KeptCase{"ThisProgramsOwnWriteOutsideABatch",
                               [](Terminal& w, Terminal&, const std::string&) {
                                 w.storage.indexes.deleteKey(kFile, 5, "K1011", 12, 'T');
                               }},
                      KeptCase{"AProgramWithoutLocksWritesALongerFile",
                               [](Terminal&, Terminal& o, const std::string& d) {
                                 fill(o, "LONGER.1", 450, 7001);
                                 std::filesystem::copy_file(d + "/LONGER.1", d + "/" + kFile,
                                                            std::filesystem::copy_options::overwrite_existing);
                               }},
                      KeptCase{"AProgramWithoutLocksRewritesItInPlace",
                               [](Terminal&, Terminal& o, const std::string& d) {
                                 buildTwin(o, "TWIN.1");
                                 std::filesystem::copy_file(d + "/TWIN.1", d + "/" + kFile,
                                                            std::filesystem::copy_options::overwrite_existing);
                               }},
                      KeptCase{"AProgramWithoutLocksPutsAnotherFileInItsPlace",
                               [](Terminal&, Terminal& o, const std::string& d) {
                                 // Of the same size and the same time of writing: only which
                                 // file the name stands for tells them apart.
                                 buildTwin(o, "TWIN.1");
                                 std::string twin = d + "/TWIN.1", mine = d + "/" + kFile;
                                 std::filesystem::last_write_time(twin, std::filesystem::last_write_time(mine));
                                 std::filesystem::rename(twin, mine);
                               }}),
    [](const ::testing::TestParamInfo<KeptCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kl
