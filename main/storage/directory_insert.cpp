/*
 * Inserts a record into a sorted directory file by binary search and a shift of the entries behind
 * it. Where the directory has a safety copy, the order of steps matters: the copy is completed
 * before the first entry moves and removed after the new record is written and the file closed. An
 * interruption in between thus leaves the old directory in the copy.
 */
#include "main/storage/directory_insert.h"

#include <algorithm>

#include "main/storage/block_copy.h"
#include "main/storage/directory_files.h"
#include "main/storage/fixed_text.h"
#include "platform/bytes.h"

namespace kl {

std::optional<std::string> safetyCopyName(std::string_view directoryFile) {
  size_t slash = directoryFile.find_last_of("\\:");
  std::string_view folder = slash == std::string_view::npos ? "" : directoryFile.substr(0, slash + 1);
  // The name is compared in upper case, but the folder keeps its spelling and the copy lands
  // beside the directory.
  std::string name = upperCase(slash == std::string_view::npos ? directoryFile : directoryFile.substr(slash + 1));
  if (name == kFormDirectory) return std::string(folder) + std::string(kFormDirectorySafetyCopy);
  if (name == kChoiceDirectory) return std::string(folder) + std::string(kChoiceDirectorySafetyCopy);
  return std::nullopt;
}

std::string partialCopyName(std::string_view safetyCopy) {
  // Replaces the last three characters. The min keeps the subtraction from wrapping round for a
  // shorter name.
  return std::string(safetyCopy.substr(0, safetyCopy.size() - std::min<size_t>(3, safetyCopy.size()))) + "NEW";
}

namespace {

std::string keyOf(std::string_view record, int keyLength, int keyOffset) {
  return upperCase(fixedText(record, size_t(keyOffset), size_t(keyLength)));
}

// Recovery takes any non-empty safety copy for the whole directory, so the copy gets its
// name only once it is complete: it is written under a name of its own first.
void writeSafetyCopy(FileSystem& files, File& directory, const std::string& copyName) {
  std::string partName = partialCopyName(copyName);
  files.removeIfExists(copyName);
  {
    auto copy = files.open(partName, OpenMode::Create);
    copyInBlocks(directory, *copy);
  }
  // The inner block has closed the new file by now, so the rename acts on a finished copy.
  files.rename(partName, copyName);
}

}  // namespace

int insertDirectoryEntry(FileSystem& files, std::string_view directoryFile, int recordLength, int keyLength,
                         int keyOffset, std::string_view record) {
  if (recordLength <= 0) return 0;
  const uint64_t length = uint64_t(recordLength);
  std::string entry = padText(record, length);
  auto file = files.open(directoryFile, OpenMode::ReadWrite);
  uint64_t n = file->size() / length;
  // With no whole record there is nothing to sort or protect, so no safety copy is made.
  if (n == 0) {
    file->writeAt(0, entry);
    return 1;
  }

  std::optional<std::string> copyName = safetyCopyName(directoryFile);
  if (copyName) writeSafetyCopy(files, *file, *copyName);

  // The first position whose key is larger than the new one.
  std::string key = keyOf(entry, keyLength, keyOffset);
  uint64_t low = 0, high = n;
  // Relies on the file being sorted by this key. Equal keys move low up: inserting C into A, C, C,
  // E ends with low at 3, behind both.
  while (low < high) {
    uint64_t mid = (low + high) / 2;
    std::string probe = file->readAt(mid * length, static_cast<size_t>(length));
    if (keyOf(probe, keyLength, keyOffset) <= key)
      low = mid + 1;
    else
      high = mid;
  }

  // When low equals n the range is empty and the write below appends.
  shiftTowardsEnd(*file, low * length, n * length, length);
  file->writeAt(low * length, entry);
  file.reset();
  if (copyName) files.remove(*copyName);
  // low counts from 0, the returned position from 1.
  return static_cast<int>(low + 1);
}

}  // namespace kl
