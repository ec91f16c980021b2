#include "main/storage/sequence_counter.h"

#include "platform/bytes.h"

namespace kl {

double sequenceCounterOf(File& definition) {
  uint64_t size = definition.size();
  if (size < 8) return 1;
  double value = getDouble(definition.readAt(size - 8, 8), 0);
  return value >= 1 ? value : 1;  // also catches NaN
}

double readSequenceCounter(FileSystem& files, std::string_view definitionFile) {
  if (!files.exists(definitionFile)) return 1;
  return sequenceCounterOf(*files.open(definitionFile, OpenMode::Read));
}

void writeSequenceCounterTo(File& file, double value) {
  uint64_t size = file.size();
  if (size >= 8) file.writeAt(size - 8, doubleBytes(value));
}

void writeSequenceCounter(FileSystem& files, std::string_view definitionFile, double value) {
  if (files.exists(definitionFile)) writeSequenceCounterTo(*files.open(definitionFile, OpenMode::ReadWrite), value);
}

}  // namespace kl
