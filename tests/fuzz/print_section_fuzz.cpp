// Arbitrary procedure files printed: every layout line with the values of the placements
// that cover it, each value of the placement's own type made of the file's bytes, in both
// underline modes. Damaged placements (columns, widths and heights of any size) never
// crash, read out of bounds or make lines without end.
#include <cstdint>
#include <cstdlib>

#include "main/console/system_state.h"
#include "main/procedures/print_section.h"
#include "main/procedures/procedure_file.h"
#include "tests/fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& fs = kl::fuzz::scratchFiles();
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fs.writeWholeFile("FUZZ.PRO", bytes);
  auto file = fs.open("FUZZ.PRO", kl::OpenMode::Read);
  kl::ProcedureFile procedure = kl::readProcedureFile(*file);
  kl::PrintValueLookup lookup = [&](std::string_view name) -> std::optional<kl::PrintValue> {
    for (const kl::PlacementRecord& p : procedure.placements)
      if (p.name.substr(0, name.size()) == name) return kl::PrintValue{p.typeName, bytes.substr(0, 64)};
    return std::nullopt;
  };
  kl::Settings settings;
  int lines = static_cast<int>(procedure.layoutLines.size());
  // Each placement may lengthen a line by its value beyond its width (a date in a narrow
  // placement) and by the underline codes; nothing else grows it past the widest column.
  size_t bound = 2 * 32767 + 80 * procedure.placements.size();
  for (bool underline : {false, true}) {
    size_t printed = 0;
    kl::printSectionLines({&procedure.layoutLines, &procedure.placements, 1, lines}, lookup, settings,
                          {underline, "<", ">"}, [&](const kl::ReportLine& line) {
                            if (line.text.size() > bound || line.printerText.size() > bound) std::abort();
                            return ++printed <= procedure.layoutLines.size();
                          });
    if (printed > procedure.layoutLines.size()) std::abort();
  }
  return 0;
}
