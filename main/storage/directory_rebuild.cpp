#include "main/storage/directory_rebuild.h"

#include <functional>

#include "main/console/message_file.h"
#include "main/storage/directory_files.h"
#include "main/storage/directory_insert.h"
#include "main/storage/fixed_text.h"
#include "main/storage/storage_messages.h"
#include "platform/bytes.h"
#include "platform/read_line.h"

namespace kl {

namespace {

// How one directory file is made from the files it lists.
struct DirectoryKind {
  std::string_view directoryFile;
  int recordLength;
  uint64_t titleFromEnd;  // the title is the 20 bytes this far before the end
  std::string pattern;
  // The entry for a found file, given its name, its title and the open file.
  std::function<std::string(const std::string& name, const std::string& title, File& file)> entry;
};

// Only patterns of the form NAME.EXT with a fixed extension: the rebuild deletes short
// files that match, so a damaged text must not reach other kinds of file.
bool isSafePattern(std::string_view pattern) {
  size_t dot = pattern.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == pattern.size()) return false;
  std::string_view extension = pattern.substr(dot + 1);
  return extension.find_first_of("*?") == std::string_view::npos &&
         pattern.find_first_of("\\/:") == std::string_view::npos;
}

std::string lessExtension(const std::string& name) { return name.size() > 4 ? name.substr(0, name.size() - 4) : ""; }

void rebuildOne(FileSystem& files, StorageReport& report, const DirectoryKind& kind, DirectoryPositions& positions) {
  if (!isSafePattern(kind.pattern)) return;
  files.removeIfExists(kind.directoryFile);
  bool first = true;
  for (const DirectoryEntry& found : files.find(kind.pattern)) {
    if (found.isDirectory) continue;
    if (found.size < kind.titleFromEnd) {
      files.remove(found.name);
      continue;
    }
    std::string record;
    {
      auto file = files.open(found.name, OpenMode::Read);
      std::string title = fixedText(file->readAt(file->size() - kind.titleFromEnd, kTitleLength), 0, kTitleLength);
      report.listingTitle(trimRight(title));
      record = kind.entry(found.name, title, *file);
    }
    int position = 1;
    if (first)
      files.writeWholeFile(kind.directoryFile, padText(record, size_t(kind.recordLength)));
    else
      position = insertDirectoryEntry(files, kind.directoryFile, kind.recordLength, kTitleLength, 0, record);
    first = false;
    positions[std::string(kind.directoryFile)] = position;
  }
}

}  // namespace

DirectoryPositions rebuildDirectoryFiles(FileSystem& files, StorageReport& report, std::string_view messageFile) {
  std::vector<std::string> texts = readMessageBlock(files, messageFile, kRebuildDirectoriesBlock, kRebuildLines);
  auto text = [&](int line) { return trim(texts[size_t(line - 1)]); };
  report.rebuildingDirectories(text(kRebuildCaptionLine));

  std::string secondText = padText(texts[kFormSecondTextLine - 1], 20);
  const DirectoryKind kinds[] = {
      {kFormDirectory, FormDirectoryEntry::kLength, 32, text(kDefinitionPatternLine),
       [&](const std::string& name, const std::string& title, File&) {
         return title + secondText + padText(lessExtension(name), 12);
       }},
      {kProcedureDirectory, ProcedureDirectoryEntry::kLength, 20, text(kProcedurePatternLine),
       [](const std::string& name, const std::string& title, File&) {
         return title + padText(lessExtension(name), 12);
       }},
      {kChoiceDirectory, ChoiceDirectoryEntry::kLength, 22, text(kChoiceListPatternLine),
       [](const std::string& name, const std::string& title, File& file) {
         file.seek(0);
         size_t width = std::min<size_t>(readLine(file).size(), 30);
         return title + padText(name, 12) + integerBytes(static_cast<int>(width));
       }},
  };
  DirectoryPositions positions;
  for (const DirectoryKind& kind : kinds) rebuildOne(files, report, kind, positions);
  return positions;
}

}  // namespace kl
