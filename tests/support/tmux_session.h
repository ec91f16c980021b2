#pragma once
// A real program in a real 80 x 25 terminal: tmux on a private socket.
#include <string>
#include <string_view>

namespace kl::testing {

class TmuxSession {
 public:
  // Starts command (a shell command line) in directory.
  TmuxSession(const std::string& command, const std::string& directory, int columns = 80, int rows = 25);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // tmux key names: "F5", "Enter", "Escape", "S-Right", or literal text with literal=true.
  void sendKeys(const std::string& keys, bool literal = false);
  std::string capture();
  // The screen with the terminal's colour escapes ("\e[40m"), as tmux keeps them.
  std::string captureWithColours();
  // Makes the window the given size, as a user dragging its corner would.
  void resize(int columns, int rows);
  // Where the terminal's cursor stands (1-based) and whether it shows.
  struct Cursor {
    int row = 0, column = 0;
    bool visible = false;
  };
  Cursor cursor();
  // Waits until the screen holds the text; returns false after the timeout.
  bool waitFor(std::string_view text, int timeoutMs = 5000);
  // Waits until the text has left the screen.
  bool waitForGone(std::string_view text, int timeoutMs = 5000);
  // The directory of the built programs (build/bin), and of the tests and their helpers.
  static std::string binDirectory();
  static std::string testsDirectory();

 private:
  std::string tmux(const std::string& args);
  bool waitUntil(std::string_view text, bool present, int timeoutMs);
  std::string socket_;
};

}  // namespace kl::testing
