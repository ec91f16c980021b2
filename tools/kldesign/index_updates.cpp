/*
 * Passes key changes, index builds and batch brackets on to the IndexFiles object it was
 * constructed with. It keeps no state of its own besides that reference, so the IndexFiles must
 * outlive it.
 */
#include "tools/kldesign/index_updates.h"

#include "main/storage/field_descriptor.h"
#include "main/storage/index_files.h"

namespace kl::design {

void IndexUpdates::insertKey(std::string_view file, int length, std::string_view key, char keyClass) {
  indexes_.insertKey(file, length, key, keyClass);
}

void IndexUpdates::insertAppendedKey(std::string_view file, int length, std::string_view key, char keyClass) {
  indexes_.insertAppendedKey(file, length, key, keyClass);
}

void IndexUpdates::deleteKey(std::string_view file, int length, std::string_view value, int32_t recordNumber,
                             char keyClass) {
  indexes_.deleteKey(file, length, value, recordNumber, keyClass);
}

// Unpacks the descriptor into the separate arguments IndexFiles takes; length comes before offset
// there, and both are plain numbers, so a swap could compile unnoticed.
void IndexUpdates::buildIndex(const std::string& base, int recordLength, const FieldDescriptor& f, int number) {
  indexes_.buildIndex(base, recordLength, f.length, f.offset, number, f.name, f.keyClass);
}

void IndexUpdates::beginBatch() { indexes_.beginBatch(); }
void IndexUpdates::endBatch() { indexes_.endBatch(); }

}  // namespace kl::design
