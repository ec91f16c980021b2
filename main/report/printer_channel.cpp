/*
 * Wraps a printer port so that run-time errors become boxes on the screen and a yes or no for the
 * caller. open() returns a channel only when the port could be opened, so a caller must test the
 * pointer. send() and close() pass their faults to faultBox(), whose answer decides whether the
 * work goes on. Each box saves the screen beneath it and puts it back, except the one for a
 * missing port.
 */
#include "main/report/printer_channel.h"

#include "main/console/boxes.h"
#include "main/console/centred_text.h"
#include "main/console/system_state.h"
#include "platform/keys.h"
#include "platform/run_time_error.h"

namespace kl {

namespace {
constexpr int kBusyRetryMs = 55;
// A port busy for this long is taken for faulty, so that a stuck device cannot hang the run.
constexpr int kBusyRetries = 180;
}  // namespace

std::unique_ptr<PrinterChannel> PrinterChannel::open(SystemState& state, int port, PrinterFaultTexts texts) {
  try {
    auto opened = std::make_unique<PrinterPort>(printerTarget(port), state.files.currentDirectory());
    return std::make_unique<PrinterChannel>(state, std::move(opened), std::move(texts));
  } catch (const RunTimeError&) {
    Console& con = state.console;
    messageBox(state, 10, 10, 12, 70, state.colours.firstWindow);
    std::string text = kPortNotFoundText;
    con.writeAt(11, centredColumn(text.size()), text, state.colours.firstWindow);
    con.beep();
    con.delay(3000);
    return nullptr;
  }
}

PrinterChannel::PrinterChannel(SystemState& state, std::unique_ptr<PrinterPort> port, PrinterFaultTexts texts)
    : state_(state), port_(std::move(port)), texts_(std::move(texts)) {}

// A code other than out of paper or device unavailable gets the general fault text.
bool PrinterChannel::faultBox(int code) {
  Console& con = state_.console;
  const std::string& text = code == kOutOfPaper          ? texts_.outOfPaper
                            : code == kDeviceUnavailable ? texts_.noPrinter
                                                         : texts_.deviceFault;
  std::string covered = con.saveRectangle(6, 25, 14, 55);
  messageBox(state_, 8, 30, 10, 50, state_.colours.firstWindow);
  con.writeAt(9, 34, text, state_.colours.firstWindow);
  con.beep();
  std::string key = con.waitForKey();
  con.restoreRectangle(6, 25, covered);
  return key != key::Esc;
}

bool PrinterChannel::send(std::string_view bytes) {
  int busy = 0;
  // The port's send shortens bytes by what has gone out, so a new attempt carries on with the rest
  // and nothing is printed twice.
  while (!bytes.empty()) {
    try {
      port_->send(bytes);
    } catch (const RunTimeError& e) {
      int code = e.code();
      // Counted over the whole call, not per piece: 179 waits of 55 ms, nearly 10 seconds, before
      // the port counts as faulty.
      if (code == kDiskNotReady && ++busy < kBusyRetries) {
        state_.console.delay(kBusyRetryMs);
        continue;
      }
      if (code == kDiskNotReady) code = kDeviceFault;
      if (code != kDeviceFault && code != kOutOfPaper && code != kDeviceUnavailable) throw;
      if (!faultBox(code)) return false;
      // The user chose to go on, so the port gets the full number of tries again.
      busy = 0;
    }
  }
  return true;
}

bool PrinterChannel::close() {
  try {
    port_->close();
  } catch (const RunTimeError& e) {
    // Going on does not repeat the close; the key only decides the result.
    return faultBox(e.code());
  }
  return true;
}

std::string askForNewSheet(SystemState& state, std::string_view text, int colour) {
  Console& con = state.console;
  std::string covered = con.saveRectangle(4, 10, 11, 75);
  messageBox(state, 6, 15, 8, 65, colour);
  con.writeAt(7, 23, text, colour);
  std::string key = con.waitForKey();
  con.restoreRectangle(4, 10, covered);
  return key;
}

}  // namespace kl
