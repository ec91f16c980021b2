#pragma once
// One procedure run without a terminal, through the menu's own run (runProcedure) and
// interpreter: its input form filled from presets, a procedure that asks for screen or
// printer sent to the screen, what goes to the screen collected as the output files the
// viewer would show, and a failure returned instead of shown in a box.
#include <string>
#include <vector>

#include "main/storage/form_storage.h"
#include "tools/klrun/preset_input.h"

namespace kl {
struct SystemState;
}

namespace kl::run {

struct HeadlessRequest {
  std::string title;  // as PROC.DIR lists it, code page 437
  std::vector<PresetValue> presets;
};

struct HeadlessResult {
  bool started = false;  // the procedure was found and its input accepted
  // Why the run did not end normally, "Line n: message" when a line stopped it; empty
  // when it did.
  std::string failure;
  // The output files of the runs whose destination was the screen, in run order (a
  // chain runs several).
  std::vector<std::string> screenOutput;
};

// The caller has set up the state: terminal number and lock, settings, function names.
// A statement that waits for a key throws the terminal's KeyAwaited out of this call.
HeadlessResult runHeadless(SystemState& state, FormStorage& storage, const HeadlessRequest& request);

// Code page 437 report text as plain UTF-8: CR LF line ends become LF, form feeds and
// tabs stay, every other byte is the character it shows.
std::string plainUtf8(std::string_view report);

}  // namespace kl::run
