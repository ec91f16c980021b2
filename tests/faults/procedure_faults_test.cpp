// Procedures whose record loops rewrite or delete every record of a form with two
// indexes, stopped at every change they make. Each record is left as it was or as the
// loop made it; after a full disk the data file and both indexes agree, and after a crash
// no index names a record for a value it does not hold.
#include <gtest/gtest.h>

#include "main/console/message_file.h"
#include "main/console/system_state.h"
#include "main/formula/function_names.h"
#include "main/procedures/interpreter_session.h"
#include "main/shell/procedure_run.h"
#include "main/storage/form_storage.h"
#include "platform/bytes.h"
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

// CODE and NAME both rise from record 1 to record 6, so a loop over either index meets the records
// in the same order.
constexpr const char* kForm = R"(form ITEMS
title Items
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
  4 | Davit | 7
  5 | Fender | 3
  6 | Hook | 9
)";

struct LoopCase {
  const char* name;
  const char* statements;
  // A record as the loop leaves it (every record is live and named as before until then).
  bool (*changed)(char status, const std::string& name, const std::string& original);
};

// The first loop walks CODE while it changes keys of NAME; the second walks NAME while the records
// it stands on are deleted.
constexpr LoopCase kCases[] = {
    {"UpdateRecord", "FOR Items WITH CODE IN ORDER\nITEMS.NAME = Jointext(ITEMS.NAME, \"s\")\nUPDATE RECORD\nNEXT\n",
     [](char status, const std::string& name, const std::string& original) {
       // Anchor has to become Anchors and stay live.
       return status == 'L' && name == original + "s";
     }},
    {"DeleteRecord", "FOR Items WITH NAME IN ORDER\nDELETE RECORD\nNEXT\n",
     [](char status, const std::string& name, const std::string& original) {
       // A delete changes the status to D and leaves the name in place, so record 2 still reads
       // Buoy.
       return status == 'D' && name == original;
     }},
};

class ProcedureFaults : public ::testing::TestWithParam<std::tuple<LoopCase, FaultKind>> {};

TEST_P(ProcedureFaults, EveryRecordIsWholeAndTheIndexesInStep) {
  const LoopCase& c = std::get<0>(GetParam());
  const FaultKind kind = std::get<1>(GetParam());
  testing::TempDirectory dir;
  testing::SourceTree sources;
  sources.add("app", "items.form", kForm);
  // The statements of a case must end with a newline, because "end statements" follows them
  // directly.
  sources.add(
      "app", "loop.proc",
      std::string("procedure LOOP\ntitle Loop\ndestination disk\nstatements\n") + c.statements + "end statements\n");
  testing::buildFolders({sources.folder("app")}, dir.path());
  dir.write("KL.MSG", testing::shippedFile("KL.MSG"));
  PosixFileSystem disk(dir.path(), DriveMap{});
  // Taken once the form, the procedure and KL.MSG are in place, so a restored directory can run
  // the loop again.
  const auto before = testing::snapshot(dir.path());
  auto restore = [&] { testing::restoreSnapshot(dir.path(), before); };
  FormDefinition form = *FormDefinition::read(disk, "", "ITEMS", FormLoadSettings{}).form;
  std::string original = dir.read("ITEMS.DAT");
  const size_t length = size_t(form.recordLength);
  // Records count from 0 here, and fields[2] is NAME, since CODE is fields[1]. Trimming the
  // padding lets a name be compared with the original plus "s".
  auto nameOf = [&](const std::string& data, size_t record) {
    return trimRight(data.substr(record * length + size_t(form.fields[2].offset), size_t(form.fields[2].length)));
  };

  testing::FaultLoop loop;
  loop.prepare = restore;
  loop.operation = [&](FileSystem& files) {
    HeadlessTerminal terminal;
    terminal.setPatience(1000);
    SystemState state(terminal, files);
    state.functionNames = builtInFunctionNames();
    testing::StorageReportLog report;
    FormStorage storage(files, report);
    runProcedure(state, "LOOP", "Loop", procedureServices(storage));
  };
  // No recovery is run first: the files are judged just as the stopped procedure left them.
  loop.check = [&](const FaultRun& run) {
    testing::IndexAgreement agreement = testing::compareIndexes(disk, form);
    if (kind == FaultKind::DiskFull) {
      EXPECT_TRUE(agreement.agrees()) << agreement.describe();
    } else {
      // After a crash a record may lack a key, so missing entries are let through, but a stale one
      // would lead a lookup to the wrong record.
      EXPECT_TRUE(agreement.stale.empty()) << agreement.describe();
    }
    std::string data = disk.readWholeFile("ITEMS.DAT");
    // Neither loop adds or removes bytes. A differing size ends the check here, before nameOf
    // could read past the end of the shorter data.
    ASSERT_EQ(data.size(), original.size());
    for (size_t r = 0; r < data.size() / length; ++r) {
      char status = data[r * length];
      bool changed = c.changed(status, nameOf(data, r), nameOf(original, r));
      bool unchanged = status == 'L' && nameOf(data, r) == nameOf(original, r);
      // Stopped after three updates, the form may hold Anchors, Buoys and Cleats beside an
      // untouched Davit. In a completed run that Davit would fail, as would a half-written name in
      // either.
      EXPECT_TRUE(changed || (unchanged && !run.completed))
          << "record " << r + 1 << ": " << status << " " << nameOf(data, r);
    }
  };
  // With no stop at all, the checks would say nothing about faults.
  EXPECT_GT(testing::runFaultLoop(disk, kind, loop), 0);
}

INSTANTIATE_TEST_SUITE_P(Loops, ProcedureFaults, testing::everyFault(kCases), testing::FaultCaseName());

}  // namespace
}  // namespace kl
