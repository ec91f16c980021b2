/*
 * Maps field types to their stored names and back through a single table.
 */
#include "tools/kldesign/field_types.h"

#include "platform/bytes.h"

namespace kl::design {

namespace {
// Kept in the order of FieldType, because the enum value is the index.
constexpr const char* kNames[] = {"TEXT",        "TEXT BLOCK",  "FORMATTED TEXT", "CHOICE", "INTEGER",
                                  "FIXED POINT", "FLOATING PT", "DATE",           "TIME"};
}

std::optional<FieldType> fieldTypeNamed(std::string_view name) {
  std::string n = upperCase(trim(name));
  for (int i = 0; i < 9; ++i) {
    if (n == kNames[i]) return static_cast<FieldType>(i);
  }
  return std::nullopt;
}

const char* typeName(FieldType type) { return kNames[static_cast<int>(type)]; }

// Relies on the number types standing last in the enum.
bool isNumberClass(FieldType type) { return type >= FieldType::Integer; }

}  // namespace kl::design
