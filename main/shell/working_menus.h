#pragma once
// The terminal's working menu file MENUS<terminal>: the user's menu tree, built from
// MENUS.DAT at log-in, with every item already linked to what it runs.
#include <string>
#include <string_view>

namespace kl {

struct SystemState;

std::string workingMenuFileName(const SystemState& state);

// Record 1 becomes the first menu whose password equals the given one (both taken as
// 20 upper-case characters); the menus it leads to follow in waves, each present once
// with the parent through which it was first reached. Sets the log-in record number.
// When no menu carries the password: a beep, the error flag set, and false.
bool buildWorkingMenus(SystemState& state, std::string_view password);

}  // namespace kl
