#pragma once
// The main dictionary KL.D01 and how a lookup finds a word's group in it.
//
//   WHAT                 LAYOUT
//   the file             groups, one per phonetic key, in ascending order of key
//   a group              ";" key ":" and then its words, each followed by ":"; the next
//                        group's ";" ends it. Words are lower case.
//   every byte           stored as (character code + kDictionaryShift) mod 256
//   block 1              read from byte 0, 32,700 bytes
//   block k (2..21)      read from byte 30,000 (k - 1) - 1, 32,700 bytes
//   block 22             read from byte 629,999, 20,812 bytes
//   the index            21 lines of KL.MSG at offset 3306: line j is the key at which
//                        block j + 1 begins
//
// A key's block is 1 + the number of leading index lines not greater than the key. The
// windows of neighbouring blocks overlap by 2,700 bytes (2,701 after block 1), so the
// group that crosses a block start is read whole from the block before it. What the
// dictionary build guarantees, and every lookup relies on: each group lies whole inside
// the window of the block its key selects.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace kl {

inline constexpr std::string_view kMainDictionaryName = "KL.D01";
inline constexpr int kDictionaryBlocks = 22;
inline constexpr int kDictionaryIndexLines = kDictionaryBlocks - 1;
inline constexpr int kDictionaryShift = 13;

// Where block k (1..22) starts and how many bytes a lookup reads from there.
uint64_t dictionaryBlockStart(int block);
size_t dictionaryBlockLength(int block);
// The end of the last block's window: no dictionary can be longer.
inline constexpr uint64_t kDictionaryCapacity = 30000ull * (kDictionaryBlocks - 1) - 1 + 20812;

// The block in which a key's group lies, by the index lines.
int dictionaryBlockFor(const std::vector<std::string>& index, std::string_view key);

std::string shiftIntoDictionary(std::string_view text);
std::string shiftOutOfDictionary(std::string_view stored);

struct DictionaryGroup {
  bool found = false;
  std::vector<std::string> words;  // as they stand in the group

  bool holds(std::string_view word) const;
};

// The group of a key, read from the block the index selects; not found when the block
// has no such group. Any bytes at all may be read: a damaged file only finds less.
DictionaryGroup findDictionaryGroup(File& dictionary, const std::vector<std::string>& index, std::string_view key);

}  // namespace kl
