#pragma once
// The printer port of a run, of a listing or of the viewer's print command, with the boxes
// its failures show: a port that cannot be found, and a printer fault, out of paper or no
// printer while sending, where the user may send again or give up.
#include <memory>
#include <string>
#include <string_view>

#include "platform/printer_port.h"

namespace kl {

struct SystemState;

inline constexpr const char* kPortNotFoundText = "The installed printer port cannot be found !";
inline constexpr const char* kNewSheetText = "Insert new page and press any key.";

// What the fault box says for run-time errors 25, 27 and 68.
struct PrinterFaultTexts {
  std::string deviceFault = "Printer Fault";
  std::string outOfPaper = "Out of Paper";
  std::string noPrinter = "No Printer !";
};

class PrinterChannel {
 public:
  // Port 1 is LPT1, any other LPT2. When it cannot be opened, kPortNotFoundText shows in a
  // box for 3 seconds with a beep and the result is empty.
  static std::unique_ptr<PrinterChannel> open(SystemState& state, int port, PrinterFaultTexts texts = {});

  // Sends the bytes. At a fault its box waits for a key: Esc gives up (false), any other
  // key sends what had not gone yet. A busy port is tried again without a word.
  bool send(std::string_view bytes);
  // Ends the job; a command that failed shows the fault box once (false after Esc).
  bool close();

  PrinterChannel(SystemState& state, std::unique_ptr<PrinterPort> port, PrinterFaultTexts texts);

 private:
  // The box for the error; true when the user wants to go on.
  bool faultBox(int code);

  SystemState& state_;
  std::unique_ptr<PrinterPort> port_;
  PrinterFaultTexts texts_;
};

// The request for the next sheet of hand-fed paper: the text in a box over rows 6 to 8
// until a key is pressed (the keyboard emptied first); the key is returned. Reports ask in
// the first window's colours, the file name listing in the overlaid window's.
std::string askForNewSheet(SystemState& state, std::string_view text, int colour);

}  // namespace kl
