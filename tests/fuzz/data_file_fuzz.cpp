// Arbitrary data files under a fixed form, and arbitrary stored values for the display
// conversions: reads, writes and conversions never read out of bounds.
#include <cstdint>
#include <cstdlib>

#include "main/storage/floating_display.h"
#include "main/storage/form_records.h"
#include "main/storage/text_block.h"
#include "tests/fuzz/fuzz_files.h"

namespace {

// The form marks its fields as indexed, so record changes may ask for key updates. These empty
// overrides keep such requests away from index files and leave the data file as the only thing
// under test.
class NoIndexes : public kl::IndexMaintenance {
 public:
  void insertKey(std::string_view, int, std::string_view, char) override {}
  void insertAppendedKey(std::string_view, int, std::string_view, char) override {}
  void deleteKey(std::string_view, int, std::string_view, int32_t, char) override {}
};

// The fields start at 3, 15 and 23, and the last ends at 23 + 20 = 43, the record length. A change
// to the lengths must change that number too.
kl::FormDefinition fuzzForm() {
  kl::FormDefinition form;
  form.base = "FUZZ";
  form.dataFile = "FUZZ.DAT";
  int32_t offset = 3;
  for (int length : {12, 8, 20}) {
    kl::FieldDescriptor f;
    f.length = static_cast<int16_t>(length);
    f.offset = offset;
    f.indexed = 'Y';
    f.indexFile = "FUZZ.1";
    offset += length;
    form.fields.addField(f);
  }
  form.recordLength = 43;
  return form;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& fs = kl::fuzz::scratchFiles();
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fs.writeWholeFile("FUZZ.DAT", bytes);
  kl::FormDefinition form = fuzzForm();
  NoIndexes indexes;
  kl::FormRecords records(fs, form, indexes);
  int32_t count = records.recordCount();
  kl::Record record;
  // Runs from 0 to count + 1 to try a number beyond each end; a read may refuse, but a successful
  // one must give one value per field.
  for (int32_t n = 0; n <= count + 1; ++n)
    if (records.readRecord(n, record) && record.values.size() != 3) std::abort();
  if (count > 0) {
    records.readRecord(1, record);
    records.rewriteRecord(1, record);
    records.deleteRecord(count);
  }
  // Deleting the last record must not free its number: the append still gets count + 1.
  if (records.appendRecord(record).number != count + 1) std::abort();

  // The input's first bytes also set the size: a first byte of 85 gives width 85 % 40 = 5.
  int width = size > 0 ? data[0] % 40 : 5;
  int height = size > 1 ? data[1] % 10 : 3;
  if (kl::floatingDisplay(bytes.substr(0, 8), width).size() < size_t(width)) std::abort();
  if (kl::textBlockToParagraphs(bytes, width, height).size() < size_t(width * height)) std::abort();
  return 0;
}
