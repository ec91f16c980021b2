/*
 * Runs a program in a detached tmux session and drives it as a user would, by sending keys and
 * reading the pane. Each operation is one tmux command run through the shell, and the socket name
 * ties them all to the same private server. As the program draws in its own time, tests poll for
 * text with the wait functions.
 */
#include "tests/support/tmux_session.h"

#include "tests/support/shipped_files.h"

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace kl::testing {

namespace {
std::string quote(const std::string& s) {
  std::string q = "'";
  // A quote cannot be escaped inside single quotes, so it closes them, adds an escaped one and
  // reopens: it's becomes 'it'\''s'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}
}  // namespace

std::string TmuxSession::binDirectory() { return buildDirectory() + "/bin"; }

std::string TmuxSession::testsDirectory() { return buildDirectory() + "/tests"; }

TmuxSession::TmuxSession(const std::string& command, const std::string& directory, int columns, int rows) {
  // The process id keeps test programs running side by side on separate servers.
  socket_ = "kl-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand());
  // The sleep keeps the pane open after the command ends, so its last screen can still be
  // captured.
  tmux("new-session -d -s main -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " -c " +
       quote(directory) + " " + quote("env TERM=xterm-256color LANG=C.UTF-8 " + command + "; sleep 600"));
}

TmuxSession::~TmuxSession() { tmux("kill-server"); }

std::string TmuxSession::tmux(const std::string& args) {
  // Error output is dropped and the exit status not looked at; only a failure to start the shell
  // pipe throws.
  std::string cmd = "tmux -L " + socket_ + " " + args + " 2>/dev/null";
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) throw std::runtime_error("cannot run tmux");
  std::array<char, 4096> buf;
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  ::pclose(p);
  return out;
}

void TmuxSession::sendKeys(const std::string& keys, bool literal) {
  // Without -l tmux reads names such as Enter as keys; with it they are typed letter by letter.
  tmux("send-keys -t main " + std::string(literal ? "-l " : "") + quote(keys));
}

std::string TmuxSession::capture() { return tmux("capture-pane -p -t main"); }

std::string TmuxSession::captureWithColours() { return tmux("capture-pane -p -e -t main"); }

void TmuxSession::resize(int columns, int rows) {
  tmux("resize-window -t main -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

TmuxSession::Cursor TmuxSession::cursor() {
  std::string out = tmux("display-message -p -t main '#{cursor_y} #{cursor_x} #{cursor_flag}'");
  Cursor c;
  int visible = 0;
  // tmux counts from 0, so "0 4 1" becomes row 1, column 5, visible. Unreadable output leaves the
  // cursor as constructed.
  if (std::sscanf(out.c_str(), "%d %d %d", &c.row, &c.column, &visible) == 3) {
    ++c.row;
    ++c.column;
    c.visible = visible != 0;
  }
  return c;
}

bool TmuxSession::waitUntil(std::string_view text, bool present, int timeoutMs) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < end) {
    // One comparison serves both waits: it ends when finding the text matches what was asked for.
    if ((capture().find(text) != std::string::npos) == present) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

bool TmuxSession::waitFor(std::string_view text, int timeoutMs) { return waitUntil(text, true, timeoutMs); }

bool TmuxSession::waitForGone(std::string_view text, int timeoutMs) { return waitUntil(text, false, timeoutMs); }

}  // namespace kl::testing
