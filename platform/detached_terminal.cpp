/*
 * Keeps the last screen presented and two counts of waiting. Input waits take no real time but
 * move the local clock on; they add up until the screen changes below its first row or a sleep
 * comes, and past the limit the wait ends with an exception carrying the screen's text.
 */
#include "platform/detached_terminal.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include "platform/code_page.h"

namespace kl {

namespace {

// The cells below row 1, which the time repaint leaves alone.
bool sameBelowFirstRow(const ScreenImage& a, const ScreenImage& b) {
  for (size_t i = kColumns; i < a.chars.size(); ++i)
    if (a.chars[i] != b.chars[i]) return false;
  return true;
}

std::string screenText(const ScreenImage& image) {
  std::string text;
  for (int r = 0; r < kRows; ++r) {
    std::string row(reinterpret_cast<const char*>(&image.chars[static_cast<size_t>(r * kColumns)]), kColumns);
    // The explicit length 2 keeps the zero byte in the set, so trailing zero bytes go as blanks
    // do.
    size_t end = row.find_last_not_of(std::string(" \0", 2));
    text += toUtf8(end == std::string::npos ? "" : row.substr(0, end + 1)) + "\n";
  }
  return text;
}

}  // namespace

void DetachedTerminal::present(const ScreenImage& image) {
  // Must come before the new image is stored, or there would be nothing to compare.
  if (!sameBelowFirstRow(image, presented_)) waited_ = 0;
  presented_ = image;
}

void DetachedTerminal::waitForInput(int milliseconds) {
  int ms = milliseconds < 0 ? 0 : milliseconds;
  skipped_ += ms;
  waited_ += ms;
  if (waited_ > kKeyPatienceMs) throw KeyAwaited(screenText(presented_));
}

void DetachedTerminal::sleep(int milliseconds) {
  waited_ = 0;
  // Real time passes here, so skipped_ stays as it is; adding the wait would count it twice on the
  // clock.
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

int64_t DetachedTerminal::localMilliseconds() {
  auto now = std::chrono::system_clock::now();
  int64_t utc = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  std::time_t seconds = static_cast<std::time_t>(utc / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  return utc + static_cast<int64_t>(local.tm_gmtoff) * 1000 + skipped_;
}

void DetachedTerminal::writeHandedOver(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

}  // namespace kl
