// The screens of "Import" on a headless terminal over a copy of the built sample: the
// structure report handed to the viewer, the messages that keep the input screen up (no
// dBASE file, a file that does not fit, a missing source), and a replace import from the
// input screen with F1.
#include <gtest/gtest.h>

#include "main/admin/import_menu.h"
#include "main/admin/import_screen.h"
#include "main/console/system_state.h"
#include "main/storage/form_storage.h"
#include "platform/headless_terminal.h"
#include "platform/posix_file_system.h"
#include "tests/support/shipped_files.h"
#include "tests/support/storage_report_log.h"
#include "tests/support/temp_directory.h"

namespace kl {
namespace {

// Keeps every screen the program showed, so that messages that stay for a while and then
// go can be looked for afterwards.
class ShowingTerminal : public HeadlessTerminal {
 public:
  std::vector<std::string> shown;
  void present(const ScreenImage& image) override {
    HeadlessTerminal::present(image);
    std::string screen;
    for (size_t i = 0; i < image.chars.size(); ++i) {
      screen += static_cast<char>(image.chars[i]);
      if ((i + 1) % kColumns == 0) screen += '\n';
    }
    if (shown.empty() || shown.back() != screen) shown.push_back(screen);
  }
  bool showed(std::string_view text) const {
    for (const std::string& s : shown)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
};

// The name field emptied and the name typed (the editor starts at its first character).
std::string retyped(const std::string& name) {
  std::string keys;
  for (int i = 0; i < 20; ++i) keys += "{Del}";
  return keys + name;
}

struct Sample {
  Sample() : files(dir.path(), {}), state(terminal, files), storage(files, report) {
    testing::copyBuiltSample(dir.path());
    state.settings.screenSaver = false;
  }
  testing::TempDirectory dir;
  ShowingTerminal terminal;
  PosixFileSystem files;
  SystemState state;
  testing::StorageReportLog report;
  FormStorage storage;
};

TEST(ImportScreen, TheStructureReportGoesToTheViewer) {
  Sample s;
  ASSERT_EQ(
      std::system(("cd '" + s.dir.path() +
                   "' && dbfcreate SHP.DBF -s CITY 12 -n COUNT 6 0 >/dev/null && dbfadd SHP.DBF Oslo 7 >/dev/null")
                      .c_str()),
      0);
  s.dir.write("NOTDBF.TXT", "just text, no header at all\r\n");
  std::string shown, report;
  ImportViewer viewer = [&](SystemState& state, const std::string& file, const std::string&) {
    shown = file;
    report = state.files.readWholeFile(file);
  };
  // A file that is not there, then one that is no dBASE file: the name is asked again.
  // Keys typed before an editor opens, or while a message stays, are dropped: the script
  // waits for each.
  s.terminal.type("{wait 50}NONE.DBF{Enter}{wait 3100}" + retyped("NOTDBF.TXT") + "{Enter}{wait 3100}" +
                  retyped("SHP.DBF") + "{Enter}");
  dbaseStructureReport(s.state, viewer);
  EXPECT_TRUE(s.terminal.showed("Source file not found or empty"));
  EXPECT_TRUE(s.terminal.showed("Not a .DBF format file !"));
  EXPECT_EQ(shown, "TEMP.R");
  EXPECT_NE(report.find("Structure of the dBASE file SHP.DBF\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("     COUNT           INTEGER            6\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("Records in the file : 1\r\n"), std::string::npos) << report;
}

TEST(ImportScreen, RefusalsKeepTheInputScreenAndAReplaceImportRuns) {
  Sample s;
  const std::string products = s.dir.read("PRODUCT.DAT");
  s.dir.write("NOTDBF.TXT", "just text, no header at all\r\n");
  // The dBASE import of a text file into Products (item 3 of the forms): refused, the input
  // screen stays; Esc leaves.
  s.terminal.type("{Enter}3{Enter}{wait 50}NOTDBF.TXT{F2}{wait 3000}{Esc}");
  runImportScreen(s.state, s.storage, ImportKind::Dbase);
  EXPECT_TRUE(s.terminal.showed("Not a .DBF format file !"));
  EXPECT_TRUE(s.terminal.scriptDone());
  EXPECT_EQ(s.dir.read("PRODUCT.DAT"), products);

  // Customers (item 1) has a DATE field: the delimited import refuses it.
  s.terminal.type("{Enter}1{Enter}{wait 50}NOTDBF.TXT{F2}{wait 5000}{Esc}");
  runImportScreen(s.state, s.storage, ImportKind::Delimited);
  EXPECT_TRUE(s.terminal.showed("This form has fields that cannot be imported"));

  // Replace the products (F1 on the write mode) with one from a CSV file.
  s.dir.write("ONE.CSV", "ZZ-0009,Only product\n");
  s.terminal.type("{Enter}3{Enter}{wait 50}ONE.CSV{Enter}{F1}{F2}");
  runImportScreen(s.state, s.storage, ImportKind::Delimited);
  EXPECT_TRUE(s.terminal.scriptDone());
  const std::string data = s.dir.read("PRODUCT.DAT");
  ASSERT_FALSE(data.empty());
  EXPECT_LT(data.size(), products.size());
  EXPECT_NE(data.find("Only product"), std::string::npos);
  EXPECT_EQ(data.find("ZZ-0009", 1), 3u);  // the one record's first field
}

}  // namespace
}  // namespace kl
