/*
 * Dials the number of the form's auto-dial field through a modem, waits for a key and hangs up.
 * The port stays open during the wait, and a failure at either end closes it and shows the same
 * message.
 */
#include "main/entry/auto_dial.h"

#include <optional>
#include <string>

#include "main/console/system_state.h"
#include "main/entry/field_loop.h"
#include "platform/bytes.h"
#include "platform/run_time_error.h"
#include "platform/serial_port.h"

namespace kl {

namespace {

constexpr int kDialingMs = 1000;
constexpr int kModemErrorMs = 1000;

// Number fields dial what the user sees, text fields what is stored, blanks and all.
std::string numberToDial(FieldLoop& loop) {
  int field = loop.form().autoDialField;
  const FieldDescriptor& d = loop.form().form.fields[field];
  // Field numbers start at 1, but the value lists start at 0.
  size_t at = static_cast<size_t>(field - 1);
  return d.isNumber() ? loop.values.editTexts[at] : loop.values.stored[at];
}

}  // namespace

void dialField(SystemState& state, FieldLoop& loop, bool pulse) {
  // Keeps numberToDial from indexing with a field the form does not have.
  if (loop.form().autoDialField < 1 || loop.form().autoDialField > loop.fieldCount()) return;
  std::string number = numberToDial(loop);
  loop.showMessage("Dialing " + number, kDialingMs, false);
  std::optional<SerialPort> port;
  try {
    // Opened inside the try, so that a port that fails to open and one that fails to write end
    // alike.
    port.emplace(state.settings.autoDialPort);
    port->write((pulse ? "ATDP" : "ATDT") + number + "\r\n");
  } catch (const RunTimeError&) {
    port.reset();
    loop.showMessage("Modem Error !", kModemErrorMs, true);
    return;
  }
  Console& console = state.console;
  console.beep();
  console.writeAt(2, 1, padText("Wait for ringing tone then lift handset. - Press any key to hang up modem.", 80),
                  state.colours.statusLine);
  console.waitForKey();
  // The waiting text has overwritten the status line.
  loop.showStatus();
  try {
    port->write("ATH0\r\n");
  } catch (const RunTimeError&) {
    port.reset();
    loop.showMessage("Modem Error !", kModemErrorMs, true);
  }
}

}  // namespace kl
