/*
 * Holds back index updates while a form's records are written with INDEX OFF and builds the
 * affected indexes later. LoopIndexes receives each key change; while its flag is set, it turns
 * the index file name back into a field and notes that field in DeferredIndexes, otherwise it
 * passes the change to the store.
 */
#include "main/procedures/deferred_indexes.h"

#include "main/storage/index_store.h"
#include "platform/bytes.h"

namespace kl {

void DeferredIndexes::add(const FormDefinition& form, int field) {
  std::string base = form.dataFile;
  if (upperCase(base).size() >= 4 && upperCase(base).compare(base.size() - 4, 4, ".DAT") == 0)
    base.resize(base.size() - 4);
  // File names are compared without regard to case, so a thousand writes to one indexed field
  // still leave a single entry.
  for (const Entry& e : entries_)
    if (e.field == field && upperCase(e.base) == upperCase(base)) return;
  const FieldDescriptor& f = form.fields[field];
  entries_.push_back({base, form.recordLength, f.length, f.offset, field, f.name, f.keyClass});
}

void DeferredIndexes::rebuild(IndexStore& indexes) {
  // The list is taken over and emptied first, so the loop never walks a list that changes under
  // it.
  std::vector<Entry> entries = std::move(entries_);
  entries_.clear();
  for (const Entry& e : entries)
    indexes.buildIndex(e.base, e.recordLength, e.keyLength, e.offset, e.field, e.name, e.keyClass);
}

// The key itself is dropped; only which index needs building is remembered.
void LoopIndexes::defer(std::string_view indexFile) {
  for (int f = 1; f <= form_.fields.fieldCount(); ++f)
    if (form_.fields[f].isIndexed() && upperCase(form_.directory + form_.fields[f].indexFile) == upperCase(indexFile))
      deferred_.add(form_, f);
}

void LoopIndexes::insertKey(std::string_view indexFile, int length, std::string_view key, char keyClass) {
  if (deferring) return defer(indexFile);
  store_.insertKey(indexFile, length, key, keyClass);
}

void LoopIndexes::insertAppendedKey(std::string_view indexFile, int length, std::string_view key, char keyClass) {
  if (deferring) return defer(indexFile);
  store_.insertAppendedKey(indexFile, length, key, keyClass);
}

void LoopIndexes::deleteKey(std::string_view indexFile, int length, std::string_view value, int32_t recordNumber,
                            char keyClass) {
  if (deferring) return defer(indexFile);
  store_.deleteKey(indexFile, length, value, recordNumber, keyClass);
}

}  // namespace kl
