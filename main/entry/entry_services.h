#pragma once
// The entry screen's search (F3) and auto-dial (Ctrl+D, Ctrl+P) for one opening of it.
#include "main/entry/entry_screen.h"

namespace kl {

// The search position lives as long as the returned services.
EntryServices entryServices(SystemState& state, FormStorage& storage);

}  // namespace kl
