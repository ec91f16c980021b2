/*
 * Runs a command line in a child process: the interpreter's words and the command line become its
 * argument vector, and the parent waits with the keyboard's signals ignored. The earlier signal
 * actions are put back before a status is returned or a failed fork is thrown.
 */
#include "platform/shell_command.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/run_time_error.h"

namespace kl {

std::vector<std::string> commandInterpreter() {
  std::vector<std::string> words;
  if (const char* shell = std::getenv("KL_SHELL")) {
    std::istringstream in(shell);
    for (std::string word; in >> word;) words.push_back(word);
  }
  if (words.empty()) words = {"/bin/sh", "-c"};
  return words;
}

int runShellCommand(const std::string& commandLine, const std::string& directory) {
  std::vector<std::string> words = commandInterpreter();
  words.push_back(commandLine);
  std::vector<char*> argv;
  // These pointers refer into words, which must not change before the exec.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  // As system() does: the keyboard's signals are the command's while it runs.
  struct sigaction ignore {
  }, oldInt{}, oldQuit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);

  pid_t child = ::fork();
  if (child == 0) {
    // An ignored signal stays ignored across exec, so without this reset Ctrl+C would not reach
    // the command.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGQUIT, SIG_DFL);
    if (::chdir(directory.c_str()) != 0) {
      std::fprintf(stderr, "%s: %s\n", directory.c_str(), std::strerror(errno));
      ::_exit(127);
    }
    ::execvp(argv[0], argv.data());
    std::fprintf(stderr, "%s: %s\n", argv[0], std::strerror(errno));
    ::_exit(127);
  }
  // Saved at once, since the later sigaction calls may overwrite errno.
  int forkError = errno;
  int status = 0;
  if (child > 0) {
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  if (child < 0)
    throw RunTimeError(errorCodeFromErrno(forkError),
                       "cannot start a command: " + std::string(std::strerror(forkError)));
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // SIGINT is 2, so a command ended by Ctrl+C gives 130.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return status;
}

}  // namespace kl
