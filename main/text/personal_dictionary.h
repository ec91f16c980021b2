#pragma once
// The personal dictionary KL.D02 and the ignore list: words the user accepted. Both are
// texts of one form, a ":" and then entries, each a lower-case word followed by ":".
// KL.D02 lasts; the ignore list (SystemState::ignoreList) lasts for the run.
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace kl {

struct SystemState;

inline constexpr std::string_view kPersonalDictionaryName = "KL.D02";
// Only this much of KL.D02 is searched, and nothing is added once it is longer than
// kPersonalDictionaryFull.
inline constexpr size_t kPersonalDictionarySearched = 30000;
inline constexpr uint64_t kPersonalDictionaryFull = 32000;
// A longer ignore list starts again with the next word left.
inline constexpr size_t kIgnoreListLimit = 999;

bool personalDictionaryHolds(FileSystem& files, std::string_view word);
bool ignoreListHolds(const std::string& ignoreList, std::string_view word);

// "Leave it": the word joins the ignore list, which starts again when it is already long.
void leaveWord(std::string& ignoreList, std::string_view word);

// Appends the lower-case word to KL.D02 (created when missing) and to the ignore list;
// when KL.D02 is full it says so and adds nothing.
void addToPersonalDictionary(SystemState& state, std::string_view word);

}  // namespace kl
