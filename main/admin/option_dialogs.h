#pragma once
// The terminal options (screen saver, border style, auto-dial port) and the network
// common items (date order, number format, date separator): three items each, every
// choice switching its value to the next one, writing it and putting it in force at once.
namespace kl {

struct SystemState;

// Writes this terminal's settings file. A value that cannot be written ends the dialog
// with the error flag set, after the box that says why.
void terminalOptionsDialog(SystemState& state);
// Writes the common settings file KL.C0, shared by every terminal; the date on row 1 is
// shown again at once in the new order.
void commonItemsDialog(SystemState& state);

}  // namespace kl
