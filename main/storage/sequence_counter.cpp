/*
 * Reads and writes the DOUBLE in a file's last 8 bytes; the functions taking a name open the file
 * per call, while CounterFile keeps one open.
 */
#include "main/storage/sequence_counter.h"

#include "platform/bytes.h"

namespace kl {

namespace {

double counterAt(File& file, uint64_t size) {
  if (size < 8) return 1;
  // In a 100-byte file the counter is bytes 92 to 99.
  double value = getDouble(file.readAt(size - 8, 8), 0);
  return value >= 1 ? value : 1;  // also catches NaN
}

void writeCounterAt(File& file, uint64_t size, double value) {
  // Overwrites in place, so the size CounterFile remembers stays right.
  if (size >= 8) file.writeAt(size - 8, doubleBytes(value));
}

}  // namespace

double sequenceCounterOf(File& definition) { return counterAt(definition, definition.size()); }

double readSequenceCounter(FileSystem& files, std::string_view definitionFile) {
  if (!files.exists(definitionFile)) return 1;
  return sequenceCounterOf(*files.open(definitionFile, OpenMode::Read));
}

void writeSequenceCounterTo(File& file, double value) { writeCounterAt(file, file.size(), value); }

void writeSequenceCounter(FileSystem& files, std::string_view definitionFile, double value) {
  if (files.exists(definitionFile)) writeSequenceCounterTo(*files.open(definitionFile, OpenMode::ReadWrite), value);
}

// file_ is declared before size_ and so initialised first; the parameter is already empty when the
// size is taken.
CounterFile::CounterFile(std::unique_ptr<File> file) : file_(std::move(file)), size_(file_->size()) {}

double CounterFile::read() { return counterAt(*file_, size_); }

void CounterFile::write(double value) { writeCounterAt(*file_, size_, value); }

}  // namespace kl
