#pragma once

namespace kl {

struct SystemState;

constexpr int kScreenSaverIdleSeconds = 180;

// Blanks the screen with a wandering notice until a key is pressed (the key is consumed).
void screenSaver(SystemState& state);
// True when the saver is enabled and nothing has happened for 180 seconds.
bool screenSaverDue(SystemState& state);

}  // namespace kl
