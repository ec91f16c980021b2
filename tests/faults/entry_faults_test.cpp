// Save, save as new and delete from the data entry screen, stopped at every change they
// make. After a full disk the screen said so and kept the record; the data file and its
// indexes agree and hold the form as it was or as it became. After a crash no index names
// a record for a value it does not hold.
#include <gtest/gtest.h>

#include "main/console/message_file.h"
#include "main/console/system_state.h"
#include "main/entry/entry_screen.h"
#include "main/formula/function_names.h"
#include "main/storage/form_storage.h"
#include "platform/headless_terminal.h"
#include "platform/posix_file_system.h"
#include "tests/designer/design_fixtures.h"
#include "tests/faults/fault_loop.h"
#include "tests/faults/store_checks.h"
#include "tests/support/shipped_files.h"
#include "tests/support/storage_report_log.h"
#include "tests/support/temp_directory.h"

namespace kl {
namespace {

using testing::FaultKind;
using testing::FaultRun;

constexpr const char* kForm = R"(form ITEMS
title Items
options NNNN
page
 [CODE    ] [NAME          ] [QTY   ]
end page
field CODE
  type INTEGER
  unique
field NAME
  indexed
field QTY
  type INTEGER
records CODE | NAME | QTY
  1 | Anchor | 2
  2 | Buoy | 1
  3 | Cleat | 4
)";

struct EntryCase {
  const char* name;
  const char* keys;  // each key a little after the one before, so that a box may flush
};

// After every save a failure box may wait for a key: "x" dismisses it (and is refused by
// the number field otherwise), and the question on leaving with unsaved changes gets "y".
constexpr EntryCase kCases[] = {
    {"SaveNew", "7{Enter}Davit{Enter}{F2}{wait 500}x{wait 50}{Esc}{wait 50}y"},
    {"SaveChanged", "{F5}{Enter}{F6}Bollard{Enter}{F2}{wait 500}x{wait 50}{Esc}{wait 50}y"},
    {"SaveAsNew", "{F5}{F6}9{Enter}{F8}{wait 500}x{wait 50}{Esc}{wait 50}y"},
    {"Delete", "{F5}{F7}{wait 1000}x{wait 50}{Esc}{wait 50}y"},
};

class EntryFaults : public ::testing::TestWithParam<std::tuple<EntryCase, FaultKind>> {};

TEST_P(EntryFaults, FilesStayInStep) {
  const auto& c = std::get<0>(GetParam());
  const auto kind = std::get<1>(GetParam());
  testing::TempDirectory dir;
  testing::SourceTree sources;
  sources.add("app", "items.form", kForm);
  testing::buildFolders({sources.folder("app")}, dir.path());
  dir.write("KL.MSG", testing::shippedFile("KL.MSG"));
  PosixFileSystem disk(dir.path(), DriveMap{});
  const auto before = testing::snapshot(dir.path());
  auto restore = [&] { testing::restoreSnapshot(dir.path(), before); };
  auto form = [&] { return *FormDefinition::read(disk, "", "ITEMS", FormLoadSettings{}).form; };
  int32_t liveBefore = 3;

  testing::FaultLoop loop;
  loop.prepare = restore;
  loop.operation = [&](FileSystem& files) {
    HeadlessTerminal terminal;
    terminal.setPatience(1000);
    SystemState state(terminal, files);
    state.messages = readMessageBlock(files, "KL.MSG", kEntryScreenBlock);
    state.functionNames = builtInFunctionNames();
    state.dictionaryMissing = true;
    testing::StorageReportLog report;
    FormStorage storage(files, report);
    terminal.type(c.keys);
    openEntryScreen(state, storage, "ITEMS", false);
  };
  loop.check = [&](const FaultRun&) {
    FormDefinition f = form();
    testing::IndexAgreement agreement = testing::compareIndexes(disk, f);
    if (kind == FaultKind::DiskFull) {
      EXPECT_TRUE(agreement.agrees()) << agreement.describe();
    } else {
      EXPECT_TRUE(agreement.stale.empty()) << agreement.describe();
    }
    std::string data = disk.readWholeFile("ITEMS.DAT");
    size_t length = size_t(f.recordLength);
    int32_t live = 0;
    for (size_t at = 0; at + length <= data.size(); at += length) live += data[at] == 'L';
    EXPECT_TRUE(live >= liveBefore - 1 && live <= liveBefore + 1) << live << " live records";
  };
  EXPECT_GT(testing::runFaultLoop(disk, kind, loop), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, EntryFaults, testing::everyFault(kCases), testing::FaultCaseName());

}  // namespace
}  // namespace kl
