#pragma once
// What the files of a form and the directory files must hold after any interrupted
// write, read straight from their documented layouts rather than through the code under
// test.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "main/storage/form_definition.h"
#include "main/storage/index_check.h"
#include "platform/file_system.h"

namespace kl::testing {

// The index reader the product's integrity check uses, apart from the code that writes
// indexes.
using kl::compareIndexes;
using kl::IndexAgreement;
using kl::IndexEntry;
using kl::liveIndexEntries;

// The faults of a directory file: a partial record, titles out of order.
std::vector<std::string> directoryFaults(std::string_view bytes, int recordLength);

}  // namespace kl::testing
