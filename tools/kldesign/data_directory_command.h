#pragma once
// What the commands on a data directory share: DIR must be a directory, its files are
// reached through the system's file system, storage reports go to standard error, and a
// run-time error of the directory ends the command with status 2.
#include <functional>
#include <string>

#include "main/storage/form_storage.h"

namespace kl::design {

inline constexpr int kDirectoryUnreadable = 2;

// work's status, or 2 (with a message on standard error) when DIR cannot be read.
int onDataDirectory(const std::string& dir, const std::function<int(FormStorage& storage)>& work);

}  // namespace kl::design
