// Arbitrary designer sources: every kind of source either parses or names its fault, and
// what parses encodes into files the system reads back.
#include <cstdint>
#include <cstdlib>

#include "main/procedures/procedure_file.h"
#include "main/storage/definition_file.h"
#include "tests/fuzz/fuzz_files.h"
#include "tools/kldesign/choice_source.h"
#include "tools/kldesign/form_source.h"
#include "tools/kldesign/menu_source.h"
#include "tools/kldesign/procedure_source.h"
#include "tools/kldesign/source_file.h"

namespace kd = kl::design;

namespace {

void parse(int kind, const kd::SourceFile& source) {
  auto& fs = kl::fuzz::scratchFiles();
  switch (kind) {
    case 0: {
      kd::FormSource form = kd::parseFormSource(source);
      std::string bytes = kd::encodeDefinition(form.definition, form.sequence);
      kd::StoredDefinition back = kd::readDefinitionBytes(bytes);
      if (back.definition.fields.size() != form.definition.fields.size()) std::abort();
      break;
    }
    case 1: {
      kd::ProcedureSource procedure = kd::parseProcedureSource(source);
      fs.writeWholeFile("FUZZ.PRO", kl::procedureFileBytes(procedure.file));
      auto file = fs.open("FUZZ.PRO", kl::OpenMode::Read);
      if (kl::readProcedureFile(*file).statements != procedure.file.statements) std::abort();
      break;
    }
    case 2: kd::encodeChoiceList(kd::parseChoiceSource(source).list); break;
    case 3:
      for (const kd::Menu& menu : kd::parseMenuSource(source)) kd::menuFieldValues(menu);
      break;
    default:
      for (const kd::Relationship& r : kd::parseRelationSource(source)) kd::relationFieldValues(r);
      break;
  }
}

}  // namespace

// The first byte picks the kind of source: form, procedure, choice list, menus,
// relationships; the rest is its UTF-8 text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  try {
    parse(data[0] % 5, kd::SourceFile::fromText("fuzz", text));
  } catch (const kd::SourceError& e) {
    if (e.line() < 0) std::abort();
  }
  return 0;
}
