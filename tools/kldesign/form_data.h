#pragma once
// The data of a form written through the system's own storage and index code, in the
// data directory the file system stands for (the build's staging folder).
#include <string>
#include <vector>

#include "main/storage/index_store.h"
#include "platform/file_system.h"
#include "tools/kldesign/form_source.h"

namespace kl::design {

// A fresh data file holding the records in order (a deleted one is deleted right after
// it is appended), the index files the writes produce, and then the sequence counter.
// The form's definition <base>.DEF and its choice lists must be in the directory.
void writeFormRecords(FileSystem& files, IndexStore& indexes, const std::string& base,
                      const std::vector<SourceRecord>& records, double sequence);

// Builds every index of the form afresh from its data file (an empty or missing one gives
// index files that hold no key).
void buildFormIndexes(FileSystem& files, IndexStore& indexes, const std::string& base);

}  // namespace kl::design
