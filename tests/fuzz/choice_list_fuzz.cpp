// Arbitrary choice list files under the sample's order form: loading the form reads any
// list without a crash, and a CHOICE field's count is what its list holds.
#include <cstdint>
#include <cstdlib>

#include "main/storage/choice_list_file.h"
#include "main/storage/form_definition.h"
#include "platform/bytes.h"
#include "tests/fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string orders = kl::fuzz::sampleFile("ORDERS.DEF");
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto& fs = kl::fuzz::scratchFiles();
  fs.writeWholeFile("ORDERS.DEF", orders);
  for (const char* name : {"STATUS.CHO", "TERMS.CHO", "CATEGORY.CHO"}) fs.writeWholeFile(name, bytes);
  auto list = kl::readChoiceList(fs, "STATUS.CHO");
  if (size > 0 && !list) std::abort();
  kl::FormLoadResult result = kl::FormDefinition::read(fs, "", "ORDERS", kl::FormLoadSettings{});
  if (result.form) {
    for (int i = 1; i <= result.form->fields.fieldCount(); ++i) {
      const kl::FieldDescriptor& f = result.form->fields[i];
      if (kl::trimRight(f.typeName) == "CHOICE" && f.choiceCount != static_cast<int>(list->items.size())) std::abort();
    }
  } else if (size > 0) {
    std::abort();  // only a missing or empty list stops the form
  }
  return 0;
}
