#pragma once
// An index file as its header counts and every live key in index order.
#include <string>

#include "platform/file_system.h"

namespace kl::design {

std::string dumpIndex(FileSystem& files, const std::string& name);

}  // namespace kl::design
