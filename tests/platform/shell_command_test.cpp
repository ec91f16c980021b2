/*
 * Checks how a command line reaches the shell and how its end is reported. KL_SHELL is split into
 * words that give the interpreter and its first arguments, the command follows as one last
 * argument, and the exit status is the result.
 */
#include "platform/shell_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/environment_setting.h"
#include "tests/support/temp_directory.h"

namespace kl {
namespace {

// KL_SHELL for one test.
struct ShellSetting : testing::EnvironmentSetting {
  explicit ShellSetting(const char* value) : EnvironmentSetting("KL_SHELL", value) {}
};

TEST(ShellCommand, TheInterpreterIsTheWordsOfKlShellOrTheStandardShell) {
  {
    ShellSetting unset(nullptr);
    EXPECT_EQ(commandInterpreter(), (std::vector<std::string>{"/bin/sh", "-c"}));
  }
  {
    ShellSetting blank("   ");
    EXPECT_EQ(commandInterpreter(), (std::vector<std::string>{"/bin/sh", "-c"}));
  }
  ShellSetting bash("  /bin/bash   --norc -c ");
  EXPECT_EQ(commandInterpreter(), (std::vector<std::string>{"/bin/bash", "--norc", "-c"}));
}

// An interpreter that writes down its arguments shows what it was given.
TEST(ShellCommand, TheCommandLineIsTheLastArgumentUnchanged) {
  testing::TempDirectory dir;
  dir.write("args.sh", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > ARGS.TXT\npwd >> ARGS.TXT\n");
  ::chmod(dir.file("args.sh").c_str(), 0755);
  ShellSetting shell((dir.file("args.sh") + " --first").c_str());
  // Quotes, a variable, backticks and a redirection would each be changed by a shell on the way,
  // so finding this text intact shows that nothing expanded it.
  std::string command = "echo 'it''s' \"$HOME\" `x` ; >out";
  EXPECT_EQ(runShellCommand(command, dir.path()), 0);
  EXPECT_EQ(dir.read("ARGS.TXT"), "--first\n" + command + "\n" + dir.path() + "\n") << "in the directory given";
}

TEST(ShellCommand, ReportsHowTheCommandEnded) {
  testing::TempDirectory dir;
  ShellSetting unset(nullptr);
  EXPECT_EQ(runShellCommand("exit 3", dir.path()), 3);
  // Death by a signal is reported as 128 plus its number: SIGTERM is 15, which makes 143.
  EXPECT_EQ(runShellCommand("kill -TERM $$", dir.path()), 128 + 15);
  ShellSetting missing("/no/such/interpreter");
  EXPECT_EQ(runShellCommand("true", dir.path()), 127);
}

}  // namespace
}  // namespace kl
