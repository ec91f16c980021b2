// Arbitrary definition and choice list files: the loader and the field record reader
// never read out of bounds and give a field table with the three system entries.
#include <cstdint>
#include <cstdlib>

#include "main/storage/choice_list_file.h"
#include "main/storage/form_definition.h"
#include "tests/fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& fs = kl::fuzz::scratchFiles();
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fs.writeWholeFile("FORM.DEF", bytes);
  fs.writeWholeFile("LIST.CHO", bytes);
  kl::FormLoadResult result = kl::FormDefinition::read(fs, "", "FORM", kl::FormLoadSettings{});
  if (result.form && result.form->fields.size() != result.form->fields.fieldCount() + 3) std::abort();
  auto records = kl::FormDefinition::readFieldRecords(fs, "", "FORM");
  if (!records || (result.form && records->fields.size() != size_t(result.form->fields.fieldCount()))) std::abort();
  auto list = kl::readChoiceList(fs, "LIST.CHO");
  if (size > 0 && (!list || list->items.size() > size)) std::abort();
  if (kl::FieldDescriptor::fromBytes(bytes).toBytes().size() != kl::FieldDescriptor::kSize) std::abort();
  return 0;
}
