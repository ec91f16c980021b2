#pragma once
// A whole system state over a headless terminal and a temporary data directory.
#include <string>
#include <vector>

#include "main/console/system_state.h"
#include "platform/headless_terminal.h"
#include "platform/posix_file_system.h"
#include "tests/support/fault_file_system.h"
#include "tests/support/temp_directory.h"

namespace kl::testing {

// Whether the system reaches its directory straight or through the fault layer.
enum class FileLayer { Direct, Faults };

struct HeadlessSystem {
  explicit HeadlessSystem(FileLayer layer = FileLayer::Direct);

  TempDirectory dir;
  HeadlessTerminal terminal;
  PosixFileSystem files;
  FaultFileSystem faults{files};  // what the system uses with FileLayer::Faults
  SystemState state;

  Console& console() { return state.console; }
  // Row r (1..25) of the screen as UTF-8.
  std::string row(int r) const;
  // Columns from..to of row r as code page 437 bytes.
  std::string text(int r, int from, int to) const;
  std::string dump() const;
  // Columns from..to of row r as the terminal last showed them (code page 437 bytes):
  // what the screen held while the program last waited.
  std::string shown(int r, int from, int to) const;
  // Selects a colour scheme for the roles without any file.
  void useScheme(int scheme);
  // Copies files of the sample as the build made it into dir.
  void copyShippedFiles(const std::vector<std::string>& names);
};

}  // namespace kl::testing
