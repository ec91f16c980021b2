#pragma once
// Deleting a key only flags it: a single entry keeps its key with data -1, a record in a
// duplicate group is flagged "D", and a group whose last live record goes becomes a
// deleted single entry again. One call is one operation; the caller commits it (or rolls
// it back when IndexDamaged is raised).
#include <cstdint>
#include <string_view>

#include "main/storage/index_file.h"

namespace kl {

// Marks (key, record) deleted; false, with the file untouched, when it is not there.
bool removeKey(IndexFile& f, std::string_view key, int32_t record, char keyClass);

}  // namespace kl
