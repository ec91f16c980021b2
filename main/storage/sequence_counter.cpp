#include "main/storage/sequence_counter.h"

#include "main/storage/form_files.h"
#include "platform/bytes.h"

namespace kl {

double sequenceCounterOf(File& definition) {
  uint64_t size = definition.size();
  if (size < 8) return 1;
  double value = getDouble(definition.readAt(size - 8, 8), 0);
  return value >= 1 ? value : 1;  // also catches NaN
}

double readSequenceCounter(FileSystem& files, std::string_view directory, std::string_view base) {
  std::string name = definitionFileName(directory, base);
  if (!files.exists(name)) return 1;
  return sequenceCounterOf(*files.open(name, OpenMode::Read));
}

void writeSequenceCounterTo(File& file, double value) {
  uint64_t size = file.size();
  if (size >= 8) file.writeAt(size - 8, doubleBytes(value));
}

void writeSequenceCounter(FileSystem& files, std::string_view directory, std::string_view base, double value) {
  std::string name = definitionFileName(directory, base);
  if (files.exists(name)) writeSequenceCounterTo(*files.open(name, OpenMode::ReadWrite), value);
}

}  // namespace kl
