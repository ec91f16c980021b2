#pragma once
// The bytes of a translated formula.
#include <string>
#include <string_view>

namespace kl {

// A field code: two bytes 254 and the field number as a 16-bit little-endian integer.
constexpr char kFieldMark = '\xFE';
constexpr int kFieldCodeLength = 4;
std::string fieldCode(int number);
// The field number of the code at position at, which must hold a whole field code.
int fieldCodeNumber(std::string_view text, size_t at);
inline bool isFieldCodeAt(std::string_view text, size_t at) {
  return at + kFieldCodeLength <= text.size() && text[at] == kFieldMark && text[at + 1] == kFieldMark;
}

// The field numbers standing for the system values.
constexpr int kSystemDateCode = 10002;
constexpr int kSystemTimeCode = 10003;
constexpr int kGlobalNumberCode = 10004;
constexpr int kTerminalNumberCode = 10005;

// The single bytes of the logical and two-character comparison operators.
constexpr char kAnd = '\1', kOr = '\2', kXor = '\3', kEqv = '\4', kImp = '\5';
constexpr char kGreaterOrEqual = '\6', kLessOrEqual = '\7', kNotEqual = '\10';

// After "(" a 16-bit function code: 0 for a plain bracket, 128 + k for function k.
constexpr int kFunctionCodeBase = 128;

}  // namespace kl
