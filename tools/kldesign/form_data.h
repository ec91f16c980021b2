#pragma once
// The data of a form written through the system's own storage and index code, in the
// data directory the storage's file system stands for (the build's staging folder).
#include <string>
#include <vector>

#include "main/storage/form_storage.h"
#include "tools/kldesign/form_source.h"

namespace kl::design {

// A fresh data file holding the records in order (a deleted one is deleted right after
// it is appended), the index files the writes produce, and then the sequence counter.
// The form's definition (definitionFile: <base>.DEF, or a system form's KL.MEN or KL.REL)
// and its choice lists must be in the directory.
void writeFormRecords(FormStorage& storage, const std::string& base, const std::string& definitionFile,
                      const std::vector<SourceRecord>& records, double sequence);

// Builds every index of the form afresh from its data file (an empty or missing one gives
// index files that hold no key).
void buildFormIndexes(FormStorage& storage, const std::string& base, const std::string& definitionFile);

}  // namespace kl::design
