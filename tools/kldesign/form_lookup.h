#pragma once
// The form a command line names: a title that BASE.DIR lists, or a base name whose
// definition is in the directory.
#include <optional>
#include <string>

#include "platform/file_system.h"

namespace kl::design {

struct NamedForm {
  std::string base;   // upper case
  std::string title;  // as BASE.DIR lists it; the base name when it is not listed
};

// Nothing when neither a title nor a definition matches.
std::optional<NamedForm> namedForm(FileSystem& files, const std::string& form);

}  // namespace kl::design
