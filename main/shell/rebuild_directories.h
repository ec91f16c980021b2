#pragma once
// The menu entry "Rebuild Directories".

namespace kl {

struct FormStorage;
struct SystemState;

// Lists the forms, procedures and choice lists of the data directory anew in their
// directory files (rebuildDirectoryFiles), showing the work through the storage's report,
// and makes each chooser start next time at the entry its file's rebuild inserted last.
void rebuildDirectories(SystemState& state, FormStorage& storage);

}  // namespace kl
