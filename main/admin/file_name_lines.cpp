/*
 * Formats the fixed-length records of a directory file as numbered lines between rules. The kind
 * of directory settles only the record length and where the file name lies; the title is taken
 * from the front of the record in both.
 */
#include "main/admin/file_name_lines.h"

#include "main/storage/directory_files.h"
#include "platform/bytes.h"

namespace kl {

namespace {

struct EntryLayout {
  int recordLength;
  int nameOffset;
};

EntryLayout layoutOf(ListedDirectory kind) {
  return kind == ListedDirectory::Forms ? EntryLayout{FormDirectoryEntry::kLength, 40}
                                        : EntryLayout{ProcedureDirectoryEntry::kLength, 20};
}

constexpr size_t kNameLength = 12;

}  // namespace

std::vector<std::string> fileNameLines(FileSystem& files, std::string_view directoryFile, ListedDirectory kind,
                                       std::string_view heading) {
  EntryLayout layout = layoutOf(kind);
  std::vector<std::string> records = readDirectoryRecords(files, directoryFile, layout.recordLength);
  // Returning before the frame is built lets the caller tell an empty directory by an empty
  // result.
  if (records.empty()) return {};
  const std::string rule(77, '\xCD');
  std::vector<std::string> lines = {rule, std::string(heading), rule};
  int n = 0;
  for (const std::string& record : records) {
    // The number starts in column 20 and the title in column 27, which leaves room for seven
    // digits.
    std::string number = padText(std::string(18, ' ') + " " + std::to_string(++n), 26);
    lines.push_back(number + record.substr(0, kTitleLength) + "    " +
                    record.substr(static_cast<size_t>(layout.nameOffset), kNameLength));
  }
  lines.push_back(rule);
  return lines;
}

}  // namespace kl
