#include "main/shell/rebuild_directories.h"

#include "main/console/system_state.h"
#include "main/storage/directory_rebuild.h"

namespace kl {

void rebuildDirectories(SystemState& state, StorageReport& report) {
  for (const auto& [file, position] : rebuildDirectoryFiles(state.files, report, state.messageFileName))
    state.directoryPositions[file] = position;
}

}  // namespace kl
