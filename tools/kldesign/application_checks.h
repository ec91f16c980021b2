#pragma once
// The checks of an application across its sources and against the target directory.
#include "platform/file_system.h"
#include "tools/kldesign/application.h"

namespace kl::design {

// Checks references across sources and against the target directory (target: a view of
// it; a missing directory holds nothing), and fills in what follows from other sources
// (the titles of input forms). Throws SourceError.
void checkApplication(Application& app, FileSystem& target);

}  // namespace kl::design
