// Arbitrary procedure files: reading them and cutting their text into statements never
// crashes or reads out of bounds, and every statement names a line of the text.
#include <cstdint>
#include <cstdlib>

#include "main/procedures/procedure_file.h"
#include "main/procedures/statement_text.h"
#include "tests/fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& fs = kl::fuzz::scratchFiles();
  fs.writeWholeFile("FUZZ.PRO", std::string_view(reinterpret_cast<const char*>(data), size));
  auto file = fs.open("FUZZ.PRO", kl::OpenMode::Read);
  kl::ProcedureFile procedure = kl::readProcedureFile(*file);
  if (procedure.title.size() != 20) std::abort();
  std::vector<kl::Statement> statements = kl::cutStatements(procedure.statements);
  for (const kl::Statement& s : statements)
    if (s.line < 1 || s.line > static_cast<int>(procedure.statements.size())) std::abort();
  kl::declaredOutputFields(statements);
  for (const kl::PlacementRecord& p : procedure.placements)
    if (kl::PlacementRecord::fromBytes(p.toBytes()).toBytes() != p.toBytes()) std::abort();
  return 0;
}
