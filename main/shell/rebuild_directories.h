#pragma once
// The menu entry "Rebuild Directories".

namespace kl {

class StorageReport;
struct SystemState;

// Lists the forms, procedures and choice lists of the data directory anew in their
// directory files (rebuildDirectoryFiles), showing the work through the report, and
// makes each chooser start next time at the entry its file's rebuild inserted last.
void rebuildDirectories(SystemState& state, StorageReport& report);

}  // namespace kl
