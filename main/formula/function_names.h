#pragma once
// The names of the 52 built-in functions, in the fixed order the internal form of a
// formula refers to them by.
#include <string>
#include <vector>

namespace kl {

struct SystemState;

enum FormulaFunction : int {
  kDefault = 1,
  kIf,
  kJointext,
  kLookup,
  kRound,
  kRounddown,
  kRoundup,
  kAbs,
  kMod,
  kMakedate,
  kMaketime,
  kRandom,
  kUpper,
  kLower,
  kProper,
  kLog10,
  kLog,
  kSqrt,
  kAtan,
  kSin,
  kCos,
  kTan,
  kDegRad,
  kRadDeg,
  kExp,
  kYear,
  kMonth,
  kDayofweek,
  kDayofmonth,
  kDayofyear,
  kSpellday,
  kSpellmonth,
  kDatetext,
  kHours,
  kMinutes,
  kSeconds,
  kTimeampm,
  kLefttext,
  kRighttext,
  kMidtext,
  kLengthtext,
  kIntext,
  kStringof,
  kChr,
  kVatIn,
  kVatOn,
  kPlusVat,
  kMinusVat,
  kRetail,
  kZeropad,
  kSpacepad,
  kReverse,
};
constexpr int kFunctionCount = 52;

// The names 1..52 (element 0 is function 1) from the built-in list of eight lines.
std::vector<std::string> builtInFunctionNames();
// Fills the shared function-name table.
void loadFunctionNames(SystemState& state);

}  // namespace kl
