/*
 * Has the directory files rebuilt and records the position returned for each file in the shared
 * state, replacing any position already held there.
 */
#include "main/shell/rebuild_directories.h"

#include "main/console/system_state.h"
#include "main/storage/directory_rebuild.h"
#include "main/storage/form_storage.h"

namespace kl {

void rebuildDirectories(SystemState& state, FormStorage& storage) {
  for (const auto& [file, position] : rebuildDirectoryFiles(storage.files, storage.report, state.messageFileName))
    state.directoryPositions[file] = position;
}

}  // namespace kl
