#pragma once
// What pack and auto pack read of a form's definition: the record length and each
// field's place, key class and index flag. No choice list or other file is needed.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "main/storage/definition_file.h"
#include "main/storage/field_descriptor.h"
#include "platform/file_system.h"

namespace kl {

struct PackLayout {
  int recordLength = 0;
  std::vector<FieldDefRecord> records;  // as stored (names with their trailing blanks)
  std::vector<FieldDescriptor> fields;  // field 1 at offset 3, each after the one before
};

// Nothing when the definition file is missing or empty, or gives no record length.
std::optional<PackLayout> readPackLayout(FileSystem& files, std::string_view base, const std::string& definitionFile);

}  // namespace kl
