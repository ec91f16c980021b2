#include "main/text/personal_dictionary.h"

#include "main/console/system_state.h"
#include "main/text/timed_notice.h"
#include "main/text/word_characters.h"

namespace kl {

namespace {

std::string entry(std::string_view word) { return ":" + std::string(word) + ":"; }

// A list of this form begins and ends with ":"; one that lost them (a damaged start-up
// text) gets them back, so that the word appended can be found.
void appendEntry(std::string& list, const std::string& word) {
  if (list.empty() || list.front() != ':') list.insert(0, ":");
  if (list.back() != ':') list += ':';
  list += word + ":";
}

}  // namespace

bool personalDictionaryHolds(FileSystem& files, std::string_view word) {
  if (!files.exists(kPersonalDictionaryName)) return false;
  std::string searched = files.open(kPersonalDictionaryName, OpenMode::Read)->readAt(0, kPersonalDictionarySearched);
  return searched.find(entry(word)) != std::string::npos;
}

bool ignoreListHolds(const std::string& ignoreList, std::string_view word) {
  return ignoreList.find(entry(word)) != std::string::npos;
}

void leaveWord(std::string& ignoreList, std::string_view word) {
  if (ignoreList.size() > kIgnoreListLimit) ignoreList.clear();
  appendEntry(ignoreList, std::string(word));
}

void addToPersonalDictionary(SystemState& state, std::string_view word) {
  std::optional<uint64_t> size = state.files.fileSize(kPersonalDictionaryName);
  if (size && *size > kPersonalDictionaryFull) {
    showTimedNotice(state,
                    {17, 10, 23, 79, 19, 15, 21, 65, 20, 19, "  Sorry - Personal Dictionary is Now Full  ", 3000},
                    state.colours.windowAlert);
    return;
  }
  const std::string lower = lowerCaseWord(word);
  auto file = state.files.open(kPersonalDictionaryName, OpenMode::ReadWrite);
  const uint64_t end = file->size();
  // A new dictionary starts with its ":", or its first word could never be found.
  file->writeAt(end, (end == 0 ? ":" : "") + lower + ":");
  appendEntry(state.ignoreList, lower);
}

}  // namespace kl
