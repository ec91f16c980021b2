#pragma once
// The procedure file <base>.PRO byte for byte: the statement text, an optional report
// layout with its field placements, and the 22-byte trailer (destination and title).
#include <string>
#include <string_view>
#include <vector>

#include "main/shell/procedure_trailer.h"
#include "platform/file_system.h"

namespace kl {

constexpr int kPlacementSize = 73;

struct PlacementRecord {
  int line = 0;  // 1-based layout line of the placement's first line
  int column = 0;
  int displayWidth = 0;
  int dataWidth = 0;
  int height = 1;
  std::string name;       // 40
  int unused = 0;         // bytes 50-51, not read
  std::string decimals;   // 2, decimal digits
  int declaredIndex = 0;  // bytes 54-55, filled in at load
  std::string trim;       // 3: "Yes" trims the value
  std::string typeName;   // 14

  std::string toBytes() const;
  static PlacementRecord fromBytes(std::string_view bytes);
};

struct ProcedureFile {
  std::vector<std::string> statements;
  bool hasLayout = false;
  std::vector<std::string> layoutLines;
  std::vector<PlacementRecord> placements;
  int destination = kOutputToScreen;
  std::string title;  // 20
  // Read back: the counts promise more than the file holds, or bytes are left over, or
  // the file is shorter than its trailer.
  bool damaged = false;
};

std::string procedureFileBytes(const ProcedureFile& procedure);
// Reads the whole file from byte 0. Counts are trusted, but never beyond the trailer: a
// damaged count yields the lines that are there. A file shorter than the trailer has
// destination 4 (disk only), as the menu loop takes an empty procedure file.
ProcedureFile readProcedureFile(File& file);

}  // namespace kl
