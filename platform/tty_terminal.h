#pragma once
// The real terminal: draws the cells on the terminal's normal screen with the
// capabilities ncurses' terminfo reports, reads raw key bytes and decodes them.
// The terminal is put back as it was on every way out, signals included.
//
// A terminal smaller than 80 x 25 shows no cells: a request to enlarge it covers the
// screen and the program waits inside present() until the size is back, keeping what
// the user types meanwhile. Esc there leaves the program (TerminalLeft) unless a screen
// holds unsaved work.
#include <deque>
#include <memory>
#include <string>

#include "platform/key_decoder.h"
#include "platform/terminal.h"

namespace kl {

class TtyTerminal : public Terminal {
 public:
  // Takes over standard input and output; throws RunTimeError 68 when they are no terminal.
  TtyTerminal();
  ~TtyTerminal() override;
  TtyTerminal(const TtyTerminal&) = delete;
  TtyTerminal& operator=(const TtyTerminal&) = delete;

  void present(const ScreenImage& image) override;
  std::optional<KeyEvent> pollKey() override;
  void discardTypeAhead() override;
  void waitForInput(int milliseconds) override;
  void sleep(int milliseconds) override;
  int64_t localMilliseconds() override;
  void beep() override;
  bool hasColours() override { return colours_ >= 8; }
  void suspend(uint8_t attribute) override;
  void resume() override;
  void writeHandedOver(std::string_view text) override;

 private:
  void enterRawMode();
  void readAvailable(int timeoutMs);
  void checkSize();
  void waitForRoom();
  void drawTooSmall();
  void draw(const ScreenImage& image);
  std::string attributeSequence(uint8_t attribute) const;
  std::string cellText(uint8_t ch) const;
  void flush(const std::string& out);

  struct ArrivedKey {
    KeyEvent key;
    int64_t arrivedMs;
    bool typedWhileTooSmall = false;  // never type-ahead: the program could not ask for it
  };
  void decodeReady();
  KeyDecoder decoder_;
  std::deque<ArrivedKey> keys_;
  int64_t lastByteMs_ = 0;
  int64_t lastPollMs_ = -1;  // the millisecond pollKey last asked the terminal in
  int colours_ = 8;
  bool brightByBold_ = false;
  bool utf8_ = true;
  bool cursorShapes_ = true;
  int rows_ = 0, columns_ = 0;
  bool tooSmall_ = false;
  bool fullRepaint_ = true;
  ScreenImage shown_;
  ScreenImage last_;
  bool haveLast_ = false;
};

}  // namespace kl
