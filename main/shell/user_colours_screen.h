#pragma once
// The editor of the user-defined colours (colour scheme 15): ten labelled groups of
// foreground and background colours, chosen by name with F1 and in force at once.
namespace kl {

struct SystemState;

// Runs until Esc. Each change is written to this terminal's settings file and the screen
// is drawn again in the new colours.
void editUserColours(SystemState& state);

}  // namespace kl
