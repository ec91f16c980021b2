#pragma once
// The printer ports "LPT1" and "LPT2" as output byte streams. KL_LPT1 / KL_LPT2 say where
// a port's bytes go: a device or file path (the bytes are appended), or "|command" (the
// bytes are piped to the command, one print job per opening). When the variable is unset
// or blank and lp is on the PATH, the port prints raw to the default queue.
#include <sys/types.h>
#include <string>
#include <string_view>

namespace kl {

struct PrinterTarget {
  enum class Kind { None, Path, Command };
  Kind kind = Kind::None;
  std::string where;  // the path, or the command line
};

// The target of the setting's text (nullptr when the variable is unset).
PrinterTarget printerTargetOf(const char* setting, bool lpOnPath);
// The target of port 1 (LPT1) or any other number (LPT2), from the environment.
PrinterTarget printerTarget(int port);
// An executable of this name in one of the PATH's folders.
bool commandOnPath(std::string_view name);

class PrinterPort {
 public:
  // Relative paths and commands are taken in the directory. Throws RunTimeError 75 when
  // the target is None or cannot be opened.
  PrinterPort(const PrinterTarget& target, const std::string& directory);
  ~PrinterPort();
  PrinterPort(const PrinterPort&) = delete;
  PrinterPort& operator=(const PrinterPort&) = delete;

  // Sends the bytes, removing from unsent what reached the target. Throws RunTimeError
  // 25 (device fault) when the target refuses them or the command has gone, 68 when the
  // device has gone; unsent then holds the rest. After a failed command a further send
  // starts it again, as a new job.
  void send(std::string_view& unsent);
  // Ends the job: the command's input is closed and the command waited for. Throws
  // RunTimeError 25 when it ended with an error status or by a signal.
  void close();

 private:
  void startCommand();
  // The command's exit: 0 for success; waits for it once its input is closed.
  int reapCommand();

  PrinterTarget target_;
  std::string directory_;
  int fd_ = -1;
  pid_t child_ = -1;
};

}  // namespace kl
