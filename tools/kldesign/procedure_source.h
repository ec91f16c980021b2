#pragma once
// A procedure source (.proc): base name, title, destination, statements, report layout
// and placement attributes, turned into the procedure file.
#include <string>
#include <vector>

#include "main/procedures/procedure_file.h"
#include "tools/kldesign/source_file.h"

namespace kl::design {

struct ProcedureSource {
  std::string sourceName;
  int headerLine = 0;
  int titleLine = 0;
  std::string base;
  ProcedureFile file;

  std::string title() const;
};

ProcedureSource parseProcedureSource(const SourceFile& file);

// The destination words of sources, 1..4.
const char* destinationWord(int destination);

}  // namespace kl::design
