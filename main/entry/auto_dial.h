#pragma once
// Auto-dial: a Hayes modem on the terminal's serial port dials the number in the form's
// auto-dial field, the user lifts the handset, and a key hangs the modem up.
namespace kl {

struct SystemState;
class FieldLoop;

// Tone ("ATDT") or pulse ("ATDP"). A port that cannot be opened or written shows
// "Modem Error !" and the screen goes on with its field.
void dialField(SystemState& state, FieldLoop& loop, bool pulse);

}  // namespace kl
