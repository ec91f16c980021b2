#pragma once
// The one outside file a procedure works on with OPEN, SEEK, READ, WRITE and CLOSE, and
// where FIND stands in its search. The file's position and length live in the run's
// system variables File_Pos (1-based; 0 = no file open) and File_Len, so that a
// procedure sees them and may set File_Pos itself.
#include <memory>
#include <optional>
#include <string>

#include "platform/file_system.h"

namespace kl {

struct ExternalFile {
  std::unique_ptr<File> file;          // closed when the run ends or a new run starts
  std::optional<std::string> pattern;  // the last FIND pattern
  int found = 0;                       // names found with it so far
};

}  // namespace kl
