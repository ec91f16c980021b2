#pragma once
// Inserting a key: full nodes are split on the way down, so an insert never walks back
// up; an equal key turns its entry into a duplicate group, whose own tree holds the
// record numbers. One call is one operation; the caller commits it (or rolls it back
// when IndexDamaged is raised).
#include <cstdint>
#include <string_view>

#include "main/storage/index_file.h"

namespace kl {

// Adds (key, record); key is exactly k bytes. appended: the record number is higher than
// every record number in the file, so a duplicate tree grows along its right edge.
void addKey(IndexFile& f, std::string_view key, int32_t record, char keyClass, bool appended);

}  // namespace kl
