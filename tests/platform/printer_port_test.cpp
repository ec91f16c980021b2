/*
 * Checks how printer output finds its way out and how failures come back. A setting is first
 * turned into a target, which is no printer, a path or a command; a PrinterPort opened on that
 * target in a data directory then takes bytes through send and ends the job at close. The cases
 * use real files and shell commands in a temporary directory and read back what arrived. Faults
 * are thrown as RunTimeError, which the fixture turns into a code to compare.
 */
#include "platform/printer_port.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/run_time_error.h"
#include "tests/support/environment_setting.h"
#include "tests/support/temp_directory.h"

namespace kl {
namespace {

using Kind = PrinterTarget::Kind;

// Whether lp exists is handed in as a flag, so the table gives the same results on machines with
// and without lp.
struct TargetCase {
  std::string name;
  const char* setting;
  bool lpOnPath;
  Kind kind;
  std::string where;
};
void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class PrinterTargets : public ::testing::TestWithParam<TargetCase> {};

TEST_P(PrinterTargets, ComeFromTheSetting) {
  const TargetCase& c = GetParam();
  PrinterTarget target = printerTargetOf(c.setting, c.lpOnPath);
  EXPECT_EQ(target.kind, c.kind);
  EXPECT_EQ(target.where, c.where);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, PrinterTargets,
    ::testing::Values(TargetCase{"UnsetWithLpPrintsRawToTheDefaultQueue", nullptr, true, Kind::Command, "lp -o raw"},
                      TargetCase{"UnsetWithoutLpHasNoPrinter", nullptr, false, Kind::None, ""},
                      TargetCase{"BlankCountsAsUnset", "   ", true, Kind::Command, "lp -o raw"},
                      TargetCase{"APathIsAFileOrDevice", "/dev/usb/lp0", true, Kind::Path, "/dev/usb/lp0"},
                      TargetCase{"ABarStartsACommand", "|lp -d office -o raw", false, Kind::Command,
                                 "lp -d office -o raw"},
                      TargetCase{"ABarWithNothingAfterItIsNoPrinter", " | ", true, Kind::None, ""}));

class PrinterPortTest : public ::testing::Test {
 protected:
  // Sends everything, as one call would.
  static void sendAll(PrinterPort& port, std::string_view bytes) {
    // send moves the view it is given past the bytes that went out, so an empty view afterwards
    // means that the whole text was taken.
    std::string_view unsent = bytes;
    port.send(unsent);
    EXPECT_TRUE(unsent.empty());
  }
  static int faultCode(const std::function<void()>& work) {
    try {
      work();
    } catch (const RunTimeError& e) {
      return e.code();
    }
    // Zero stands for no fault, so a test that expects a code also fails when nothing is thrown.
    return 0;
  }
  testing::TempDirectory dir;
};

TEST_F(PrinterPortTest, AFileTargetGetsTheBytesAppended) {
  // The explicit length carries the zero byte into the string; built from the literal alone, the
  // string would end before it.
  std::string bytes("\x1b@abc\r\n\x0c\xff\x00z", 10);
  // The second pass opens a file that already has contents, so finding the bytes twice shows that
  // a new job doesn't truncate it.
  for (int job = 0; job < 2; ++job) {
    PrinterPort port({Kind::Path, "PRINTER.OUT"}, dir.path());
    sendAll(port, bytes);
    port.close();
  }
  EXPECT_EQ(dir.read("PRINTER.OUT"), bytes + bytes) << "a relative path lies in the data directory";
}

TEST_F(PrinterPortTest, ACommandTargetGetsTheBytesOnItsInputInTheDataDirectory) {
  // The literal is split because E is a hex digit and would otherwise be read as part of the
  // escape before it. The length of 16 takes in the zero byte and the one after it.
  std::string bytes(
      "\x1b"
      "E\x1b&l66Pline\r\n\x00\xfe",
      16);
  // cat reads until its input ends, so pwd runs only once the input is closed. Reading both files
  // straight after close relies on close waiting for the command.
  PrinterPort port({Kind::Command, "cat > JOB.PRN; pwd > WHERE"}, dir.path());
  sendAll(port, bytes);
  port.close();
  EXPECT_EQ(dir.read("JOB.PRN"), bytes);
  EXPECT_EQ(dir.read("WHERE"), dir.path() + "\n");
}

TEST_F(PrinterPortTest, UnsetWithLpOnThePathGoesToLpRaw) {
  dir.write("lp", "#!/bin/sh\necho \"$@\" > \"$LP_LOG\"\ncat >> \"$LP_LOG\"\n");
  ::chmod(dir.file("lp").c_str(), 0755);
  // The temporary directory comes first so that this lp is found before an installed one; the
  // system directories stay because the script itself needs cat.
  testing::EnvironmentSetting path("PATH", (dir.path() + ":/usr/bin:/bin").c_str());
  testing::EnvironmentSetting log("LP_LOG", dir.file("LOG").c_str());
  testing::EnvironmentSetting unset("KL_LPT2", nullptr);
  ASSERT_TRUE(commandOnPath("lp"));
  PrinterPort port(printerTarget(2), dir.path());
  sendAll(port, "page\r\n");
  port.close();
  EXPECT_EQ(dir.read("LOG"), "-o raw\npage\r\n");
}

TEST_F(PrinterPortTest, UnsetWithoutLpCannotBeFound) {
  testing::EnvironmentSetting path("PATH", dir.path().c_str());
  testing::EnvironmentSetting unset("KL_LPT1", nullptr);
  // Both faults come from the constructor, before anything is sent.
  EXPECT_EQ(faultCode([&] { PrinterPort port(printerTarget(1), dir.path()); }), kPathFileAccessError);
  EXPECT_EQ(faultCode([&] { PrinterPort port({Kind::Path, "NO/SUCH/FOLDER/P"}, dir.path()); }), kPathFileAccessError);
}

TEST_F(PrinterPortTest, ACommandThatFailsIsAFaultAtTheEndOfTheJob) {
  // cat drains the input first, so the send succeeds and the exit status of 3 can only show at
  // close.
  PrinterPort port({Kind::Command, "cat > /dev/null; exit 3"}, dir.path());
  sendAll(port, "text\r\n");
  EXPECT_EQ(faultCode([&] { port.close(); }), kDeviceFault);
  EXPECT_EQ(faultCode([&] {
              PrinterPort missing({Kind::Command, "no-such-printer-command"}, dir.path());
              missing.close();
            }),
            kDeviceFault);
}

// A command that stops reading breaks the pipe: the send fails with the rest unsent, and
// sending the rest again starts the command again as a new job.
TEST_F(PrinterPortTest, ABrokenPipeIsAFaultAndARetryStartsANewJob) {
  PrinterPort port({Kind::Command, "head -c 4 >> JOBS; echo >> JOBS"}, dir.path());
  // One megabyte is far more than a pipe holds by default, so send is still writing when head
  // quits after 4 bytes. A short text could fit in the pipe and go out without a fault.
  std::string bytes(1 << 20, 'x');
  std::string_view unsent = bytes;
  EXPECT_EQ(faultCode([&] { port.send(unsent); }), kDeviceFault);
  EXPECT_FALSE(unsent.empty());
  EXPECT_LT(unsent.size(), bytes.size());
  std::string_view rest = "rest";
  // The same port is used again after its fault. The four bytes of "rest" are just what head
  // takes, so this job ends cleanly.
  port.send(rest);
  port.close();
  EXPECT_EQ(dir.read("JOBS"), "xxxx\nrest\n");
}

}  // namespace
}  // namespace kl
