#pragma once
// The sequence counter: the DOUBLE in the last 8 bytes of a form's definition file
// (<base>.DEF, or a system form's own), the SEQUENCE value the next appended record
// receives. The prepared image keeps a copy in its own last 8 bytes.
#include <memory>
#include <string_view>

#include "platform/file_system.h"

namespace kl {

// A missing definition, or a counter below 1 (or unreadable: a file of fewer than 8 bytes, not a number) is 1.
double sequenceCounterOf(File& definition);
// definitionFile: the form's definition file (FormDefinition::definitionFile).
double readSequenceCounter(FileSystem& files, std::string_view definitionFile);

// Writes the last 8 bytes; a missing file, or one of fewer than 8 bytes, is left alone
// (its last 8 bytes would not be the counter).
void writeSequenceCounterTo(File& file, double value);
void writeSequenceCounter(FileSystem& files, std::string_view definitionFile, double value);

// A file holding the counter, kept open by a writer of records: its size is taken once,
// so that moving the counter on is one write. Only its owner may change the file's size
// while it is open.
class CounterFile {
 public:
  explicit CounterFile(std::unique_ptr<File> file);
  double read();
  void write(double value);

 private:
  std::unique_ptr<File> file_;
  uint64_t size_;
};

}  // namespace kl
