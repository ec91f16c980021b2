#pragma once
// The terminal this run works as. Several people may work in one data directory, each with
// a terminal number of their own (KL_TERMINAL, 1 to 99, 1 when unset): it ends the names
// of the files that belong to one workplace (KL.C<n>, MENUS<n>, output files, ...), and no
// two running programs in one directory may have the same number.
#include <optional>
#include <string_view>

namespace kl {

struct SystemState;

// The number a KL_TERMINAL value gives: 1 when unset or empty, nothing when it is not a
// whole number from 1 to 99.
std::optional<int> terminalNumberSetting(const char* value);

// Sets the terminal number and identifier from KL_TERMINAL and takes the terminal's lock for
// the run. False when the program ends instead, after a refusal in a box: a value that is
// not a terminal number, or a number that a running program in the directory holds.
bool takeTerminal(SystemState& state);

}  // namespace kl
