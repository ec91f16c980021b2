/*
 * Reads a choice list from its tail forward: the count and title at the end come first, because
 * they bound the items.
 */
#include "main/storage/choice_list_file.h"

#include "main/storage/fixed_text.h"
#include "platform/bytes.h"
#include "platform/read_line.h"
#include "platform/run_time_error.h"

namespace kl {

std::optional<ChoiceList> readChoiceList(FileSystem& files, std::string_view name) {
  if (trim(name).empty()) return std::nullopt;
  std::unique_ptr<File> file;
  try {
    // A name that cannot be looked up or opened gives the same result as a missing file.
    if (!files.exists(name)) return std::nullopt;
    file = files.open(name, OpenMode::Read);
  } catch (const RunTimeError&) {
    return std::nullopt;
  }
  uint64_t size = file->size();
  if (size == 0) return std::nullopt;

  ChoiceList list;
  list.count = getInteger(file->readAt(size >= 2 ? size - 2 : 0, 2), 0);
  // In a 100-byte file the items end at 78, the title at 98 and the count fills the rest.
  uint64_t itemsEnd = size >= 22 ? size - 22 : 0;
  if (size >= 22)
    list.title = fixedText(file->readAt(itemsEnd, 20), 0, 20);
  else
    list.title = std::string(20, ' ');
  for (int i = 0; i < list.count && file->position() < itemsEnd; ++i) list.items.push_back(readLine(*file));
  return list;
}

}  // namespace kl
