/*
 * Sends printer output to a file or device, or into the standard input of a command. A setting is
 * first turned into a target, and the port then opens the path or starts the command behind a
 * pipe; either way send writes to one descriptor. After a command stops reading, the next send
 * starts it afresh. Closing the descriptor tells the command that its input is over, and only then
 * is its exit status collected, which may take as long as the command runs.
 */
#include "platform/printer_port.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/run_time_error.h"
#include "platform/shell_command.h"

namespace kl {

namespace {

bool isBlank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

std::string hostPathIn(const std::string& directory, const std::string& path) {
  if (path.empty() || path.front() == '/' || directory.empty()) return path;
  return directory + "/" + path;
}

[[noreturn]] void cannotOpen(const PrinterTarget& target, int err) {
  throw RunTimeError(kPathFileAccessError, "printer port " + target.where + ": " + std::strerror(err));
}

}  // namespace

PrinterTarget printerTargetOf(const char* setting, bool lpOnPath) {
  if (setting == nullptr || isBlank(setting)) {
    if (lpOnPath) return {PrinterTarget::Kind::Command, "lp -o raw"};
    return {};
  }
  std::string text = setting;
  size_t start = text.find_first_not_of(" \t");
  // "|lpr" is the command "lpr"; a text without the bar is a path and keeps its blanks.
  if (text[start] != '|') return {PrinterTarget::Kind::Path, text};
  std::string command = text.substr(start + 1);
  if (isBlank(command)) return {};
  return {PrinterTarget::Kind::Command, command};
}

PrinterTarget printerTarget(int port) {
  const char* name = port == 1 ? "KL_LPT1" : "KL_LPT2";
  const char* setting = std::getenv(name);
  bool unset = setting == nullptr || isBlank(setting);
  // PATH is searched only when the setting is missing or blank, as nothing else depends on the
  // answer.
  return printerTargetOf(setting, unset && commandOnPath("lp"));
}

bool commandOnPath(std::string_view name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string_view folders = path;
  while (!folders.empty()) {
    size_t colon = folders.find(':');
    std::string_view folder = folders.substr(0, colon);
    // An empty entry in PATH stands for the current directory.
    std::string candidate = std::string(folder.empty() ? "." : folder) + "/" + std::string(name);
    struct stat info {};
    // Folders usually carry execute permission too, so the file type is checked as well.
    if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
      return true;
    if (colon == std::string_view::npos) break;
    folders.remove_prefix(colon + 1);
  }
  return false;
}

PrinterPort::PrinterPort(const PrinterTarget& target, const std::string& directory)
    : target_(target), directory_(directory) {
  switch (target_.kind) {
    case PrinterTarget::Kind::None: throw RunTimeError(kPathFileAccessError, "no printer is set for this port");
    case PrinterTarget::Kind::Path: {
      std::string path = hostPathIn(directory_, target_.where);
      fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
      if (fd_ < 0) cannotOpen(target_, errno);
      break;
    }
    case PrinterTarget::Kind::Command: startCommand(); break;
  }
}

PrinterPort::~PrinterPort() {
  try {
    // An exception leaving a destructor would end the program.
    close();
  } catch (const RunTimeError&) {
    // Leaving without a word: whoever wanted to know has called close.
  }
}

void PrinterPort::startCommand() {
  // A command that goes away must give a fault on the next write, not end this program.
  std::signal(SIGPIPE, SIG_IGN);
  int pipeEnds[2];
  // The command must not inherit the write end, or it would hold its own input open and never see
  // the end of it. The copies dup2 makes lose the close-on-exec flag, so its standard streams stay
  // open.
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) cannotOpen(target_, errno);
  std::vector<std::string> words = commandInterpreter();
  words.push_back(target_.where);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  pid_t child = ::fork();
  if (child == 0) {
    // The command reads the pipe; what it says would only scribble over the screen.
    int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(pipeEnds[0], 0);
    if (quiet >= 0) {
      ::dup2(quiet, 1);
      ::dup2(quiet, 2);
    }
    // An ignored signal stays ignored across exec, so the default is put back for the command.
    std::signal(SIGPIPE, SIG_DFL);
    if (!directory_.empty() && ::chdir(directory_.c_str()) != 0) ::_exit(127);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  // Saved because close may change errno. The parent gives up its read end so that a write fails
  // with EPIPE once the command is gone.
  int forkError = errno;
  ::close(pipeEnds[0]);
  if (child < 0) {
    ::close(pipeEnds[1]);
    cannotOpen(target_, forkError);
  }
  child_ = child;
  fd_ = pipeEnds[1];
}

int PrinterPort::reapCommand() {
  if (child_ <= 0) return 0;
  int status = 0;
  pid_t done;
  while ((done = ::waitpid(child_, &status, 0)) < 0 && errno == EINTR) {
  }
  // Forgets the child, so a second call returns 0 at once and does not wait for a process already
  // collected.
  child_ = -1;
  if (done < 0) return 0;  // already reaped elsewhere: nothing more is known of it
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Follows the shell's habit: a command ended by signal 9 gives 137.
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// Takes accepted bytes off the front of the caller's view, so after an exception it holds just the
// rest and a retry repeats nothing the descriptor took.
void PrinterPort::send(std::string_view& unsent) {
  if (fd_ < 0 && target_.kind == PrinterTarget::Kind::Command) {
    try {
      startCommand();
    } catch (const RunTimeError& e) {
      throw RunTimeError(kDeviceFault, e.what());
    }
  }
  if (fd_ < 0) throw RunTimeError(kDeviceFault, "printer port " + target_.where + " is closed");
  while (!unsent.empty()) {
    ssize_t n = ::write(fd_, unsent.data(), unsent.size());
    if (n >= 0) {
      unsent.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    int err = errno;
    if (err == EINTR) continue;
    if (err == EAGAIN) throw RunTimeError(kDiskNotReady, "printer port " + target_.where + " is busy");
    if (target_.kind == PrinterTarget::Kind::Command) {
      // The command has stopped reading: this job is over, a retry starts another.
      ::close(fd_);
      fd_ = -1;
      // Waits for the command, so the pipe has to be closed first or one still reading would never
      // finish.
      reapCommand();
    }
    int code = err == ENXIO || err == ENODEV ? kDeviceUnavailable : kDeviceFault;
    throw RunTimeError(code, "printer port " + target_.where + ": " + std::strerror(err));
  }
}

void PrinterPort::close() {
  if (fd_ >= 0) {
    int result = ::close(fd_);
    int err = errno;
    // Cleared before anything can throw, so a later close does not touch a descriptor number that
    // may since belong to another file.
    fd_ = -1;
    if (result != 0 && target_.kind == PrinterTarget::Kind::Path && err != EINTR)
      throw RunTimeError(kDeviceFault, "printer port " + target_.where + ": " + std::strerror(err));
  }
  int status = reapCommand();
  if (status != 0)
    throw RunTimeError(kDeviceFault,
                       "printer command " + target_.where + " ended with status " + std::to_string(status));
}

}  // namespace kl
