// KL: the launcher. It checks the directory and the memory, hands the command-line
// options to the main program through KL.CMD and replaces itself by KL.OVL.
#include <cstdio>
#include <string>

#include "launcher/launcher.h"
#include "main/console/console.h"
#include "platform/machine.h"
#include "platform/posix_file_system.h"
#include "platform/run_time_error.h"
#include "platform/tty_terminal.h"

int main(int argc, char** argv) {
  std::string commandLine;
  for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
  kl::PosixFileSystem files;
  try {
    kl::LaunchOutcome outcome;
    {
      kl::TtyTerminal terminal;
      kl::Console console(terminal);
      outcome = kl::runLauncher(console, files, kl::queryMachineMemory(), commandLine);
    }  // the terminal is handed back before the main program takes it
    if (outcome == kl::LaunchOutcome::Refused) return 1;
    kl::replaceProgram(files.hostPath("KL.OVL"), {"KL.OVL"});
  } catch (const kl::TerminalLeft&) {
    return 0;  // the user left on the request to enlarge the terminal
  } catch (const kl::RunTimeError& e) {
    std::fprintf(stderr, "KL: %s\n", e.what());
    return 1;
  }
}
