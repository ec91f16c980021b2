// The command-line tools on a copy of the built sample: klrun runs a report next to a
// person at a terminal with the output the terminal's run wrote; kldesign export and
// import carry the products out and back; an independent dBASE reader reads the export.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "tests/support/shipped_files.h"
#include "tests/support/temp_directory.h"
#include "tests/support/tmux_session.h"

namespace kl {
namespace {

namespace fs = std::filesystem;

// The status is -1 when the pipe cannot be opened or the shell ends by a signal, which no real
// exit status can equal.
struct Ran {
  int status;
  std::string out;
};

// Runs a shell command; its standard output and exit status (standard error is joined to
// the output when asked).
Ran run(const std::string& command) {
  Ran ran{-1, ""};
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return ran;
  std::array<char, 4096> buffer;
  // Reads to the end before pclose, so a long output cannot leave the command blocked on a full
  // pipe, and appends by length, which keeps zero bytes.
  for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) ran.out.append(buffer.data(), n);
  int status = ::pclose(pipe);
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

class CommandLineTools : public ::testing::Test {
 protected:
  // Members are made before the body runs, so dir exists when the sample is copied. Each test gets
  // its own copy and may change it.
  CommandLineTools() : bin(fs::absolute(testing::TmuxSession::binDirectory()).string()) {
    testing::copyBuiltSample(dir.path());
  }
  std::string tool(const std::string& name) { return bin + "/" + name + " "; }
  std::string quoted(const std::string& path) { return "'" + path + "'"; }

  std::string bin;
  testing::TempDirectory dir;
};

TEST_F(CommandLineTools, KlrunWritesWhatTheTerminalsRunWroteWhileTheTerminalWorks) {
  testing::TmuxSession term("KLP=harbour ./KL", dir.path());
  ASSERT_TRUE(term.waitFor("5   Reports", 15000)) << term.capture();
  term.sendKeys("5", true);
  ASSERT_TRUE(term.waitFor("1   Customer list")) << term.capture();
  term.sendKeys("1", true);
  term.sendKeys("Enter");
  ASSERT_TRUE(term.waitFor("1   Output To Screen")) << term.capture();
  term.sendKeys("1", true);
  ASSERT_TRUE(term.waitFor("F3=Search  F5=Again  F10=Print  Esc=Exit", 10000)) << term.capture();
  // Read only after the report's key line is on the screen, and kept in memory to show later that
  // the run beside it left the file alone.
  std::string terminalReport = dir.read("CUSTLIST.R1");
  ASSERT_FALSE(terminalReport.empty());

  Ran headless = run(tool("klrun") + quoted(dir.path()) + " 'Customer list' 2>&1");
  EXPECT_EQ(headless.status, 0) << headless.out;
  // The loop drops a carriage return only where a line feed follows: "A\r\nB\rC" becomes
  // "A\nB\rC", so a lone one stays.
  std::string expected;
  for (size_t i = 0; i < terminalReport.size(); ++i)
    if (!(terminalReport[i] == '\r' && i + 1 < terminalReport.size() && terminalReport[i + 1] == '\n'))
      expected += terminalReport[i];
  EXPECT_EQ(headless.out, expected) << "the report is ASCII: only the line ends differ";
  EXPECT_TRUE(fs::exists(dir.file("CUSTLIST.R99"))) << "the run took the highest free terminal number";
  EXPECT_EQ(dir.read("CUSTLIST.R1"), terminalReport) << "the person's output file is left alone";

  Ran missing = run(tool("klrun") + quoted(dir.path()) + " 'No such report' 2>&1");
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.out.find("no procedure \"No such report\" in PROC.DIR"), std::string::npos) << missing.out;
  Ran mandatory = run(tool("klrun") + quoted(dir.path()) + " 'Customer statement' 2>&1");
  EXPECT_NE(mandatory.status, 0);
  EXPECT_NE(mandatory.out.find("ACCOUNT must be filled in"), std::string::npos) << mandatory.out;
  Ran statement = run(tool("klrun") + quoted(dir.path()) + " 'Customer statement' --set ACCOUNT=1081 2>&1");
  EXPECT_EQ(statement.status, 0) << statement.out;
  EXPECT_NE(statement.out.find("Account 1,081"), std::string::npos) << statement.out;
  Ran picklist = run(tool("klrun") + quoted(dir.path()) + " 'Reorder list' 2>&1");
  EXPECT_EQ(picklist.status, 1) << "a picklist waits for a key no one can press:\n" << picklist.out;
  EXPECT_NE(picklist.out.find("waits for a key"), std::string::npos) << picklist.out;
  EXPECT_NE(picklist.out.find("F2=Continue"), std::string::npos) << "the screen it stopped at\n" << picklist.out;
  // The terminal is left at its report until here, so all the runs above took place beside a
  // working session.
  term.sendKeys("Escape");
}

TEST_F(CommandLineTools, ProductsGoOutAndComeBackThroughCsvAndDbase) {
  std::string csv = dir.path() + "/products.csv", dbf = dir.path() + "/products.dbf";
  std::string copy = dir.path() + "/copy";
  fs::create_directory(copy);
  // Takes regular files only, since the copy folder itself lies in the directory being read. It
  // runs before the exports, so the CSV and dBASE files do not get into the copy.
  for (const auto& entry : fs::directory_iterator(dir.path()))
    if (entry.is_regular_file()) fs::copy_file(entry.path(), fs::path(copy) / entry.path().filename());
  ASSERT_EQ(run(tool("kldesign") + "export " + quoted(dir.path()) + " Products -o " + quoted(csv)).status, 0);
  ASSERT_EQ(run(tool("kldesign") + "export " + quoted(dir.path()) + " PRODUCT --format dbf -o " + quoted(dbf)).status,
            0);
  std::string exported = dir.read("products.csv");
  ASSERT_EQ(exported.substr(0, 17), "CODE,DESCRIPTION,");

  // An independent reader sees the same first record as the CSV shows.
  Ran read = run("/usr/bin/python3 -c \"import dbf; t = dbf.Table('" + dbf +
                 "'); t.open(); print(len(t)); print(t[0].code.strip() + ',' + t[0].descriptio.strip())\"");
  // A dBASE field name has at most ten characters, so DESCRIPTION is read as descriptio.
  ASSERT_EQ(read.status, 0) << read.out;
  size_t firstLine = exported.find("\r\n") + 2;
  std::string firstRecord = exported.substr(firstLine, exported.find("\r\n", firstLine) - firstLine);
  size_t records = 0;
  // Starts at the end of the heading and stops at the line end that closes the file. A heading and
  // two records have three line ends: the first two count, the third has nothing after it, so the
  // result is 2.
  for (size_t at = exported.find("\r\n"); at + 2 < exported.size(); at = exported.find("\r\n", at + 2)) ++records;
  // The inner search finds the first comma and the outer one the second, so "A,B,C" gives "A,B".
  std::string codeAndDescription = firstRecord.substr(0, firstRecord.find(',', firstRecord.find(',') + 1));
  EXPECT_EQ(read.out, std::to_string(records) + "\n" + codeAndDescription + "\n");

  for (const std::string& source : {csv, dbf}) {
    // Only the CSV needs --header, because its first line is names and not a record. Both sources
    // replace the records of the same copy, so the second import runs over the result of the
    // first.
    Ran imported = run(tool("kldesign") + "import " + quoted(copy) + " Products " + quoted(source) + " --replace" +
                       (source == csv ? " --header" : "") + " 2>&1");
    EXPECT_EQ(imported.status, 0) << imported.out;
    EXPECT_NE(imported.out.find(std::to_string(records) + " records imported into PRODUCT"), std::string::npos)
        << imported.out;
    EXPECT_EQ(run(tool("kldesign") + "export " + quoted(copy) + " Products 2>/dev/null").out, exported) << source;
    Ran check = run(tool("kldesign") + "check " + quoted(copy));
    EXPECT_EQ(check.status, 0) << check.out;
  }
}

}  // namespace
}  // namespace kl
