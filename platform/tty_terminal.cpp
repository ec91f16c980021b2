#include "platform/tty_terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <curses.h>
#include <term.h>

#include "platform/code_page.h"
#include "platform/run_time_error.h"

namespace kl {

namespace {

// What the signal handlers need to put the terminal back. Signal handlers can reach
// nothing else, so this one piece of state lives at file scope.
struct SavedTerminal {
  termios original{};
  bool active = false;
};
SavedTerminal gSaved;
volatile sig_atomic_t gResized = 0;

const char kRestore[] = "\x1b[0m\x1b[?25h\x1b[0 q\x1b[?7h";

void restoreTerminal() {
  if (!gSaved.active) return;
  ssize_t ignored = ::write(STDOUT_FILENO, kRestore, sizeof kRestore - 1);
  (void)ignored;
  ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &gSaved.original);
}

void onFatalSignal(int sig) {
  restoreTerminal();
  gSaved.active = false;
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void onResize(int) { gResized = 1; }

void installSignalHandlers() {
  struct sigaction sa {};
  sa.sa_handler = onFatalSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
    sigaction(sig, &sa, nullptr);
  struct sigaction wa {};
  wa.sa_handler = onResize;
  sigemptyset(&wa.sa_mask);
  sigaction(SIGWINCH, &wa, nullptr);
}

int64_t monotonicMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// PC colour numbers (blue = 1, red = 4) to the ANSI order (red = 1, blue = 4).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int kEscapeDelayMs = 25;
constexpr int kTooSmallPollMs = 250;

// The text in lines of at most `width` characters, broken at blanks; a word longer than a
// line is cut.
std::vector<std::string> wrapWords(const std::string& text, int width) {
  std::vector<std::string> wrapped;
  if (width < 1) return wrapped;
  std::string line;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = std::min(text.find(' ', start), text.size());
    std::string word = text.substr(start, std::min<size_t>(end - start, static_cast<size_t>(width)));
    if (!line.empty() && line.size() + 1 + word.size() > static_cast<size_t>(width)) {
      wrapped.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  if (!line.empty()) wrapped.push_back(line);
  return wrapped;
}

}  // namespace

TtyTerminal::TtyTerminal() {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO))
    throw RunTimeError(kDeviceUnavailable, "standard input and output must be a terminal");
  // Frames and shades need UTF-8; take the machine's C.UTF-8 when the user's locale is not.
  std::setlocale(LC_ALL, "");
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  if (!utf8_ && std::setlocale(LC_CTYPE, "C.UTF-8")) utf8_ = true;

  int err = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &err) == OK) {
    int c = tigetnum(const_cast<char*>("colors"));
    colours_ = c > 0 ? c : 0;
    const char* name = std::getenv("TERM");
    bool linuxConsole = name && std::strncmp(name, "linux", 5) == 0;
    brightByBold_ = linuxConsole || colours_ < 8;
    cursorShapes_ = !linuxConsole;
    if (colours_ < 8 && !linuxConsole) colours_ = 8;  // every terminal we meet has the ANSI eight
  }
  if (::tcgetattr(STDIN_FILENO, &gSaved.original) != 0)
    throw RunTimeError(kDeviceUnavailable, "cannot read the terminal settings");
  gSaved.active = true;
  std::atexit(restoreTerminal);
  installSignalHandlers();
  enterRawMode();
  checkSize();
}

TtyTerminal::~TtyTerminal() {
  // The last screen goes out unless the terminal is too small: nothing may wait here.
  if (gResized) checkSize();
  if (haveLast_ && !tooSmall_) draw(last_);
  restoreTerminal();
  gSaved.active = false;
}

void TtyTerminal::enterRawMode() {
  termios raw = gSaved.original;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  flush("\x1b[?7l");  // no automatic wrap: the last cell of a row must not scroll
  fullRepaint_ = true;
}

void TtyTerminal::flush(const std::string& out) {
  size_t done = 0;
  while (done < out.size()) {
    ssize_t n = ::write(STDOUT_FILENO, out.data() + done, out.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // a terminal that went away: nothing more can be shown
    }
    done += static_cast<size_t>(n);
  }
}

void TtyTerminal::checkSize() {
  winsize ws{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0) {
    rows_ = ws.ws_row;
    columns_ = ws.ws_col;
  } else {
    rows_ = kRows;
    columns_ = kColumns;
  }
  tooSmall_ = rows_ < kRows || columns_ < kColumns;
  fullRepaint_ = true;  // a resized terminal may have moved or dropped what it showed
}

void TtyTerminal::waitForRoom() {
  if (!tooSmall_) return;
  drawTooSmall();
  while (tooSmall_) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    // A resize interrupts the wait; the timeout covers one that came just before it.
    if (::poll(&p, 1, kTooSmallPollMs) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) sleep(kTooSmallPollMs);
    size_t known = keys_.size();
    decodeReady();
    for (size_t i = known; i < keys_.size();) {
      if (keys_[i].key.text != key::Esc || keys_[i].key.modifiers != 0) {
        keys_[i++].typedWhileTooSmall = true;
        continue;
      }
      // Esc answers the request on the screen; it is no key for the program.
      if (!holdsUnsavedWork()) {
        flush("\x1b[0m\x1b[H\x1b[2J");
        throw TerminalLeft();
      }
      beep();
      keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (gResized) {
      gResized = 0;
      checkSize();
      if (tooSmall_) drawTooSmall();
    }
  }
}

void TtyTerminal::drawTooSmall() {
  const std::string message = "Kelvane needs a terminal of at least 80 x 25; this one is " + std::to_string(columns_) +
                              " x " + std::to_string(rows_) + ". Enlarge the window, or press Esc to leave.";
  std::vector<std::string> shown = wrapWords(message, columns_);
  int top = rows_ > static_cast<int>(shown.size()) ? (rows_ - static_cast<int>(shown.size())) / 2 : 0;
  std::string out = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
  for (int i = 0; i < static_cast<int>(shown.size()) && top + i < rows_; ++i) {
    int left = (columns_ - static_cast<int>(shown[i].size())) / 2;
    out += "\x1b[" + std::to_string(top + i + 1) + ";" + std::to_string(left + 1) + "H" + shown[i];
  }
  flush(out);
}

std::string TtyTerminal::attributeSequence(uint8_t a) const {
  int fg = a & 15, bg = (a >> 4) & 7;
  bool blink = a & 128;
  std::string s = "\x1b[0";
  if (fg >= 8 && brightByBold_)
    s += ";1;3" + std::to_string(kAnsiColour[fg - 8]);
  else if (fg >= 8)
    s += ";9" + std::to_string(kAnsiColour[fg - 8]);
  else
    s += ";3" + std::to_string(kAnsiColour[fg]);
  s += ";4" + std::to_string(kAnsiColour[bg]);
  if (blink) s += ";5";
  return s + "m";
}

std::string TtyTerminal::cellText(uint8_t ch) const {
  if (!utf8_) return std::string(1, asciiStandIn(ch));
  std::string s;
  char32_t u = unicodeOf(ch);
  appendUtf8(s, u == U'\u00A0' ? U' ' : u);
  return s;
}

void TtyTerminal::present(const ScreenImage& image) {
  last_ = image;
  haveLast_ = true;
  if (gResized) {
    gResized = 0;
    checkSize();
  }
  waitForRoom();
  draw(image);
}

void TtyTerminal::draw(const ScreenImage& image) {
  std::string out;
  if (fullRepaint_) out += "\x1b[0m\x1b[H\x1b[2J";
  int currentAttr = -1;
  int atRow = -1, atCol = -1;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      int i = r * kColumns + c;
      if (!fullRepaint_ && image.chars[i] == shown_.chars[i] && image.attributes[i] == shown_.attributes[i]) continue;
      if (atRow != r || atCol != c) out += "\x1b[" + std::to_string(r + 1) + ";" + std::to_string(c + 1) + "H";
      if (image.attributes[i] != currentAttr) {
        currentAttr = image.attributes[i];
        out += attributeSequence(static_cast<uint8_t>(currentAttr));
      }
      out += cellText(image.chars[i]);
      atRow = r;
      atCol = c + 1;
    }
  }
  bool cursorChanged = fullRepaint_ || image.cursorRow != shown_.cursorRow ||
                       image.cursorColumn != shown_.cursorColumn || image.cursorVisible != shown_.cursorVisible ||
                       image.cursorStart != shown_.cursorStart || image.cursorEnd != shown_.cursorEnd;
  if (!out.empty() || cursorChanged) {
    if (cursorShapes_) out += image.cursorStart <= 2 ? "\x1b[2 q" : "\x1b[4 q";
    int row = image.cursorRow < 1 ? 1 : image.cursorRow > kRows ? kRows : image.cursorRow;
    int col = image.cursorColumn < 1 ? 1 : image.cursorColumn > kColumns ? kColumns : image.cursorColumn;
    out += "\x1b[" + std::to_string(row) + ";" + std::to_string(col) + "H";
    out += image.cursorVisible ? "\x1b[?25h" : "\x1b[?25l";
    flush(out);
  }
  shown_ = image;
  fullRepaint_ = false;
}

void TtyTerminal::readAvailable(int timeoutMs) {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  int r = ::poll(&p, 1, timeoutMs);
  if (r <= 0) return;
  char buf[256];
  ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
  if (n > 0) {
    decoder_.feed(std::string_view(buf, static_cast<size_t>(n)));
    lastByteMs_ = monotonicMs();
  }
}

void TtyTerminal::decodeReady() {
  readAvailable(0);
  if (keys_.empty() && decoder_.hasPendingBytes() && monotonicMs() - lastByteMs_ < kEscapeDelayMs) {
    // An Escape may start a sequence: give the rest a moment to arrive.
    readAvailable(kEscapeDelayMs);
  }
  bool timedOut = monotonicMs() - lastByteMs_ >= kEscapeDelayMs;
  while (auto key = decoder_.next(timedOut)) keys_.push_back(ArrivedKey{*key, lastByteMs_});
}

std::optional<KeyEvent> TtyTerminal::pollKey() {
  if (gResized && haveLast_) present(last_);
  // A procedure with ESCAPE ON asks before every statement: the terminal itself is asked
  // (a system call) once a millisecond at most, unless bytes of a key are still to come or
  // a wait for input has just ended. Whatever is typed meanwhile waits in the terminal.
  if (keys_.empty() && !decoder_.hasPendingBytes()) {
    int64_t now = monotonicMs();
    if (now == lastPollMs_) return std::nullopt;
    lastPollMs_ = now;
  }
  decodeReady();
  if (keys_.empty()) return std::nullopt;
  KeyEvent key = keys_.front().key;
  keys_.pop_front();
  return key;
}

void TtyTerminal::discardTypeAhead() {
  decodeReady();
  int64_t now = monotonicMs();
  while (!keys_.empty() && !keys_.front().typedWhileTooSmall && now - keys_.front().arrivedMs > kTypeAheadMs)
    keys_.pop_front();
}

void TtyTerminal::waitForInput(int milliseconds) {
  lastPollMs_ = -1;  // the next pollKey reads what the wait saw arrive
  if (!keys_.empty()) return;
  if (decoder_.hasPendingBytes()) {
    readAvailable(milliseconds < kEscapeDelayMs ? milliseconds : kEscapeDelayMs);
    return;
  }
  pollfd p{STDIN_FILENO, POLLIN, 0};
  ::poll(&p, 1, milliseconds);
}

void TtyTerminal::sleep(int milliseconds) {
  if (milliseconds <= 0) return;
  timespec ts{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

int64_t TtyTerminal::localMilliseconds() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  time_t secs = ts.tv_sec;
  struct tm tm;
  localtime_r(&secs, &tm);
  return (static_cast<int64_t>(secs) + tm.tm_gmtoff) * 1000 + ts.tv_nsec / 1000000;
}

void TtyTerminal::beep() { flush("\a"); }

void TtyTerminal::suspend(uint8_t attribute) {
  if (haveLast_) present(last_);
  std::string out = attributeSequence(attribute) + "\x1b[?25h\x1b[?7h";
  if (haveLast_) out += "\x1b[" + std::to_string(last_.cursorRow) + ";" + std::to_string(last_.cursorColumn) + "H";
  flush(out);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &gSaved.original);
}

void TtyTerminal::resume() {
  enterRawMode();
  checkSize();
  decoder_ = KeyDecoder();
  keys_.clear();
  fullRepaint_ = true;
}

void TtyTerminal::writeHandedOver(std::string_view text) {
  std::string out;
  for (char c : text) out += cellText(static_cast<uint8_t>(c));
  flush(out);
}

}  // namespace kl
