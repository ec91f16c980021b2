#pragma once
// klrun DIR "Procedure title" [--terminal N] [--set FIELD=VALUE]... [--output FILE]
#include <optional>
#include <string>
#include <vector>

#include "tools/klrun/preset_input.h"

namespace kl::run {

struct RunArguments {
  std::string dir;
  std::string title;            // code page 437
  std::optional<int> terminal;  // 1..99; nothing: the highest free one
  std::vector<PresetValue> presets;
  std::string output;  // empty: standard output
};

// Nothing when the arguments are not a klrun command line.
std::optional<RunArguments> parseRunArguments(const std::vector<std::string>& arguments);

}  // namespace kl::run
