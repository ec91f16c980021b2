#pragma once
// The nine field types and the facts about each that the designer needs.
#include <optional>
#include <string>
#include <string_view>

namespace kl::design {

enum class FieldType { Text, TextBlock, FormattedText, Choice, Integer, FixedPoint, FloatingPoint, Date, Time };

// The type of a stored or written type name (case and surrounding blanks ignored).
std::optional<FieldType> fieldTypeNamed(std::string_view name);
const char* typeName(FieldType type);  // "TEXT", "TEXT BLOCK", ...
bool isNumberClass(FieldType type);    // stored as an 8-byte DOUBLE

inline constexpr int kNumberLength = 8;
// The input masks of DATE and TIME fields: "?" marks a position the user types.
inline constexpr const char* kDateMask = "?\?/?\?/??";
inline constexpr const char* kTimeMask = "??:??:??";
inline constexpr const char* kBlankNumber = "        ";

}  // namespace kl::design
