// Auto-dial against a pseudo-terminal standing for the modem: the exact bytes of the dial
// and hang-up commands, a blank number, and ports that cannot be used.
#include "main/entry/auto_dial.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cstdlib>

#include "main/entry/entry_services.h"
#include "platform/bytes.h"
#include "platform/headless_terminal.h"
#include "tests/entry/entry_bench.h"

namespace kl {
namespace {

// The record line fills NAME and PHONE only. The cursor starts in NAME, so the dialling tests also
// show that the key finds the autodial field from another field.
constexpr const char* kContacts = R"(form CONTACTS
title Contacts
options NNNN
page
 Name [NAME          ] Phone [PHONE        ] Extension [EXT  ]
end page
field NAME
field PHONE
  autodial
field EXT
  type INTEGER
records NAME | PHONE
  Harbour Office | 01326 555 0101
)";

// The modem's side of the line, its name in KL_COM1 while the test runs.
class Modem {
 public:
  // openpty joins two ends: the program opens the slave by its name, and the test reads at the
  // master what was written there.
  Modem() {
    char name[128];
    EXPECT_EQ(openpty(&master_, &slave_, name, nullptr, nullptr), 0);
    // Without this, received() would block for good once the waiting bytes were read.
    fcntl(master_, F_SETFL, O_NONBLOCK);
    setenv("KL_COM1", name, 1);
  }
  ~Modem() {
    unsetenv("KL_COM1");
    close(slave_);
    close(master_);
  }
  // Reading takes the bytes away, so each call returns only what came since the call before. The
  // loop ends when read finds nothing and returns -1.
  std::string received() {
    std::string bytes;
    char buffer[256];
    for (ssize_t n; (n = read(master_, buffer, sizeof buffer)) > 0;) bytes.append(buffer, size_t(n));
    return bytes;
  }

 private:
  int master_ = -1, slave_ = -1;
};

class AutoDialTest : public ::testing::Test {
 protected:
  AutoDialTest() : bench(std::map<std::string, std::string>{{"contacts.form", kContacts}}) {
    bench.services = entryServices(bench.sys.state, bench.storage);
    bench.sys.state.settings.screenSaver = false;
  }
  // The keys run out while the screen still waits for one; the exception ends the run and leaves
  // the last screen to be looked at.
  void runUntilWaiting(const std::string& keys) { EXPECT_THROW(bench.run("CONTACTS", keys), ScriptExhausted); }
  // The number is sent at the full width of PHONE, the second field, trailing blanks included.
  std::string storedPhone(const std::string& number) {
    return padText(number, size_t(bench.form("CONTACTS").fields[2].length));
  }

  testing::EntryBench bench;
};

TEST_F(AutoDialTest, ToneDialsTheStoredNumberAndAKeyHangsUp) {
  Modem modem;
  runUntilWaiting("{F5}{wait 100}{Ctrl+D}");
  EXPECT_EQ(modem.received(), "ATDT" + storedPhone("01326 555 0101") + "\r\n");
  EXPECT_EQ(trimRight(bench.sys.row(2)), "Wait for ringing tone then lift handset. - Press any key to hang up modem.");
  EXPECT_EQ(bench.sys.terminal.beeps().size(), 1u);
  // A second run dials afresh; the x then ends the wait and sends ATH0, and the status row
  // returns.
  runUntilWaiting("{F5}{wait 100}{Ctrl+D}{wait 1500}x");
  EXPECT_EQ(modem.received(), "ATDT" + storedPhone("01326 555 0101") + "\r\nATH0\r\n");
  EXPECT_EQ(trimRight(bench.sys.row(2)), "Record 1 of 1");
}

TEST_F(AutoDialTest, PulseDialsWithATDPAndABlankFieldSendsItsBlanks) {
  Modem modem;
  // Without F5 the screen stays on the new record, where PHONE is blank.
  runUntilWaiting("{Ctrl+P}{wait 1500}x");
  EXPECT_EQ(modem.received(), "ATDP" + storedPhone("") + "\r\nATH0\r\n");
  EXPECT_EQ(trimRight(bench.sys.row(2)), "New Record 2");  // no private entries
}

TEST_F(AutoDialTest, APortThatCannotBeUsedGivesModemErrorAndTheScreenGoesOn) {
  struct Case {
    const char* name;
    const char* device;  // nullptr: KL_COM1 unset
  };
  for (Case c :
       {Case{"unset", nullptr}, Case{"missing device", "/nonexistent/ttyS9"}, Case{"no terminal", "/dev/null"}}) {
    SCOPED_TRACE(c.name);
    if (c.device)
      setenv("KL_COM1", c.device, 1);
    else
      unsetenv("KL_COM1");
    // The cases share one terminal whose beeps add up, so only the difference counts.
    size_t beeps = bench.sys.terminal.beeps().size();
    runUntilWaiting("{Ctrl+D}{wait 1500}Zed");
    EXPECT_EQ(bench.sys.terminal.beeps().size(), beeps + 1);
    EXPECT_EQ(trimRight(bench.sys.row(2)), "New Record 2");
    // All three letters reach NAME, so the error has swallowed no key.
    EXPECT_EQ(bench.sys.text(3, 7, 9), "Zed");
  }
  // The environment belongs to the whole process, and the last case leaves /dev/null in it.
  unsetenv("KL_COM1");
}

}  // namespace
}  // namespace kl
