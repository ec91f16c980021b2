// kldesign build over records of a changed design, stopped at every change as a full disk
// and as a crash. The next start of the system puts the form right by itself: its old
// design with all its live records, or the new design with all of them carried over, and
// indexes that agree. The next build then finds the target as it was, or as the build
// made it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "main/storage/form_definition.h"
#include "main/storage/pack_layout.h"
#include "main/storage/recover_interrupted_work.h"
#include "platform/posix_file_system.h"
#include "tests/designer/design_fixtures.h"
#include "tests/faults/fault_loop.h"
#include "tests/faults/store_checks.h"
#include "tests/support/storage_report_log.h"
#include "tools/kldesign/application.h"
#include "tools/kldesign/directory_view.h"
#include "tools/kldesign/dump_command.h"

namespace kl {
namespace {

using testing::FaultKind;

struct ReformatCase {
  const char* name;
  const char* from;  // a text of the customer form
  const char* to;    // what the changed design has there
};
void PrintTo(const ReformatCase& c, std::ostream* os) { *os << c.name; }

const ReformatCase kCases[] = {
    {"aNarrowedName", "[NAME              ]", "[NAME    ]          "},
    {"aNewIndexedField", "[TERMS     ]", "[TERMS     ] [EMAIL    ]\nend page\nfield EMAIL\n  indexed\npage"},
};

// What a form holds, as a user sees it: its definition and its live records.
struct FormState {
  std::string definition;
  std::vector<std::string> rows;
  bool operator==(const FormState&) const = default;
};

class ReformatFaults : public ::testing::TestWithParam<std::tuple<ReformatCase, FaultKind>> {
 protected:
  std::vector<std::string> folders() { return {testing::projectFolder("data/system"), tree.folder("app")}; }
  std::string target() { return dir.path() + "/target"; }

  FormState customers() {
    PosixFileSystem files(target());
    FormState state{files.exists("CUSTOMER.DEF") ? files.readWholeFile("CUSTOMER.DEF") : "(none)", {}};
    std::istringstream dump(design::dumpFile(files, "CUSTOMER.DAT"));
    for (std::string line; std::getline(dump, line);)
      if (line.rfind("#", 0) != 0 && line.find("deleted:") == std::string::npos) state.rows.push_back(line);
    return state;
  }
  // Every file of the target but the customer form's, and but RECOVER.INF, which recovery
  // leaves where it found it.
  std::map<std::string, std::string> others() {
    std::map<std::string, std::string> files = testing::snapshot(target());
    std::erase_if(files, [](const auto& f) { return f.first.rfind("CUSTOMER.", 0) == 0 || f.first == "RECOVER.INF"; });
    return files;
  }
  // Read without the form's choice lists: a build stopped while it moved files lacks
  // some of them until the next build puts them back.
  void expectIndexesAgree() {
    PosixFileSystem files(target());
    std::optional<PackLayout> layout = readPackLayout(files, "CUSTOMER", "CUSTOMER.DEF");
    ASSERT_TRUE(layout) << "the customer form has no definition";
    FormDefinition form;
    form.base = "CUSTOMER";
    form.dataFile = "CUSTOMER.DAT";
    form.recordLength = layout->recordLength;
    for (FieldDescriptor& field : layout->fields) form.fields.addField(std::move(field));
    EXPECT_EQ(testing::compareIndexes(files, form).describe(), "");
  }

  testing::SourceTree tree;
  testing::TempDirectory dir;
};

TEST_P(ReformatFaults, LeaveWhatTheNextStartPutsRight) {
  const auto& c = std::get<0>(GetParam());
  const auto kind = std::get<1>(GetParam());
  testing::addSmallApplication(tree, "app", testing::smallCustomerForm("Name", true));
  testing::buildFolders(folders(), target());
  std::string changed = testing::smallCustomerForm("Name", false);
  changed.replace(changed.find(c.from), std::string(c.from).size(), c.to);
  tree.add("app", "customer.form", changed);
  const auto before = testing::snapshot(target());
  const FormState oldForm = customers();
  const auto oldOthers = others();
  ::testing::internal::CaptureStderr();  // the build's notes on the records it carries over
  testing::buildFolders(folders(), target());
  const FormState newForm = customers();
  const auto newOthers = others();
  ASSERT_NE(oldForm.definition, newForm.definition);
  ASSERT_EQ(newForm.rows.size(), oldForm.rows.size());
  PosixFileSystem disk(dir.path());

  int between = 0;  // runs stopped between the reformat and the rest of the build
  testing::FaultLoop loop;
  loop.prepare = [&] { testing::restoreSnapshot(target(), before); };
  loop.operation = [&](FileSystem& files) { testing::buildFolders(files, folders(), "target"); };
  loop.check = [&](const testing::FaultRun& run) {
    // The next start of the system, before any build runs again.
    {
      design::DirectoryView view(disk, "target");
      testing::StorageReportLog report;
      FormStorage storage(view, report);
      recoverInterruptedWork(storage);
      for (const char* left : {"OLD\xFF.DEF", "TEMP\xFF.DAT", "CUSTOMER.PAK"}) EXPECT_FALSE(view.exists(left)) << left;
    }
    FormState form = customers();
    EXPECT_TRUE(form == oldForm || form == newForm) << "the customers are neither the old nor the new ones";
    expectIndexesAgree();
    // The next build puts back what the build had moved. The reformat is complete just
    // before the rest of the build, so a stop in between leaves the new customers beside
    // the old other files (and a build that reports the failure); never the old customers
    // beside new files.
    design::recoverInterruptedBuild(disk, "target");
    EXPECT_TRUE(customers() == form);
    auto rest = others();
    EXPECT_TRUE(rest == oldOthers || (form == newForm && rest == newOthers))
        << "the other files do not go with the customer form";
    if (form == newForm && rest == oldOthers && rest != newOthers) ++between;
    if (kind == FaultKind::DiskFull && run.returned) {
      EXPECT_TRUE(form == newForm && rest == newOthers) << "a build that got through is not complete";
    }
  };
  EXPECT_GT(testing::runFaultLoop(disk, kind, loop), 20);
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(customers() == newForm);
  // The plan's removal, and for a crash the removal of the reformat's leftovers before it.
  EXPECT_LE(between, kind == FaultKind::DiskFull ? 1 : 3);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReformatFaults, testing::everyFault(kCases), testing::FaultCaseName());

}  // namespace
}  // namespace kl
