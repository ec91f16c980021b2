// klrun: a procedure of a data directory run from a script or a timer, with no terminal.
// Screen output goes to standard output (or --output FILE) as plain UTF-8, printer and disk
// output where the procedure sends them; the exit status says whether the run ended
// normally, and standard error says why not.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "main/console/colours.h"
#include "main/console/message_file.h"
#include "main/console/system_state.h"
#include "main/formula/function_names.h"
#include "main/shell/terminal_lock.h"
#include "main/startup/log_in.h"
#include "main/storage/form_storage.h"
#include "main/storage/recover_interrupted_work.h"
#include "platform/code_page.h"
#include "platform/detached_terminal.h"
#include "platform/posix_file_system.h"
#include "platform/run_time_error.h"
#include "tools/kldesign/standard_error_report.h"
#include "tools/klrun/headless_run.h"
#include "tools/klrun/run_arguments.h"

namespace {

constexpr int kRunFailed = 1, kCannotStart = 2;

const char* const kUsage =
    "usage: klrun DIR \"Procedure title\" [--terminal N] [--set FIELD=VALUE]... [--output FILE]\n";

int fail(int status, const std::string& message) {
  std::fprintf(stderr, "klrun: %s\n", message.c_str());
  return status;
}

// The terminal the run works as: the one asked for, or the highest from 99 down that no
// running program holds, so that its per-terminal files never are a person's.
bool takeTerminal(kl::SystemState& state, std::optional<int> wanted) {
  for (int n = wanted.value_or(kl::kHighestTerminal); n >= (wanted ? *wanted : 1); --n) {
    state.terminalLock = kl::claimTerminal(state.files, n);
    if (!state.terminalLock) continue;
    state.terminalNumber = n;
    state.terminalId = std::to_string(n);
    return true;
  }
  return false;
}

bool writeOutput(const std::string& file, const std::string& text) {
  if (file.empty()) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return static_cast<bool>(out.flush());
}

int run(const kl::run::RunArguments& a) {
  std::error_code error;
  if (!std::filesystem::is_directory(a.dir, error))
    return fail(kCannotStart, a.dir + ": not a directory that can be read");
  kl::PosixFileSystem files(std::filesystem::absolute(a.dir).string());
  if (!files.exists("KL.MSG")) return fail(kCannotStart, a.dir + ": no KL.MSG: not a data directory of the system");
  kl::DetachedTerminal terminal;
  kl::SystemState state(terminal, files);
  state.displayType = "MONO";
  kl::loadColours(state, 1);
  if (!takeTerminal(state, a.terminal))
    return fail(kCannotStart, a.terminal ? "terminal " + std::to_string(*a.terminal) + " is in use in " + a.dir
                                         : "every terminal number is in use in " + a.dir);
  kl::readTerminalSettings(state);
  kl::loadColours(state, 2);
  kl::loadFunctionNames(state);
  kl::design::StandardErrorReport report(std::cerr);
  kl::FormStorage storage(files, report);
  kl::recoverInterruptedWork(storage);
  kl::run::HeadlessResult result;
  try {
    result = kl::run::runHeadless(state, storage, {a.title, a.presets});
  } catch (const kl::KeyAwaited& waiting) {
    std::fprintf(stderr, "klrun: the procedure waits for a key, which no one can press here; its screen was:\n%s",
                 waiting.screen().c_str());
    return kRunFailed;
  }
  std::string text;
  for (const std::string& file : result.screenOutput)
    if (files.exists(file)) text += kl::run::plainUtf8(files.readWholeFile(file));
  if (!writeOutput(a.output, text))
    return fail(kRunFailed, (a.output.empty() ? "standard output" : a.output) + ": cannot be written");
  if (!result.failure.empty()) return fail(result.started ? kRunFailed : kCannotStart, kl::toUtf8(result.failure));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<kl::run::RunArguments> arguments =
      kl::run::parseRunArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (!arguments) {
    std::fputs(kUsage, stderr);
    return kCannotStart;
  }
  try {
    return run(*arguments);
  } catch (const kl::TerminalLeft&) {
    return fail(kRunFailed, "the run ended at the terminal's request");
  } catch (const std::exception& e) {
    return fail(kRunFailed, e.what());
  }
}
