/*
 * Sorts the command line into options and exactly two positional arguments, directory and title.
 * Title and presets are converted to code page 437; the directory and output paths stay as given.
 */
#include "tools/klrun/run_arguments.h"

#include "main/startup/terminal_number.h"
#include "platform/code_page.h"

namespace kl::run {

std::optional<RunArguments> parseRunArguments(const std::vector<std::string>& arguments) {
  RunArguments a;
  std::vector<std::string> positional;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    bool hasValue = i + 1 < arguments.size();
    // An option that comes last without its value falls through to the final branch and is
    // rejected.
    if (arg == "--terminal" && hasValue) {
      std::optional<int> n = terminalNumberSetting(arguments[++i].c_str());
      if (!n || arguments[i].empty()) return std::nullopt;
      a.terminal = n;
    } else if (arg == "--set" && hasValue) {
      const std::string& setting = arguments[++i];
      // The first equals sign splits the setting: NAME=A=B gives the text A=B, NAME= an empty
      // text, and =A is rejected.
      size_t equals = setting.find('=');
      if (equals == std::string::npos || equals == 0) return std::nullopt;
      a.presets.push_back({fromUtf8(setting.substr(0, equals)), fromUtf8(setting.substr(equals + 1))});
    } else if (arg == "--output" && hasValue) {
      a.output = arguments[++i];
    } else if (!arg.empty() && arg[0] != '-') {
      positional.push_back(arg);
    } else {
      return std::nullopt;
    }
  }
  if (positional.size() != 2) return std::nullopt;
  a.dir = positional[0];
  a.title = fromUtf8(positional[1]);
  return a;
}

}  // namespace kl::run
