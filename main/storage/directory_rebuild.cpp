/*
 * Rebuilds the title directories in two passes. The first reads the message file's patterns, finds
 * the matching files and collects one fixed-length entry from each in memory, changing nothing on
 * disk. The second deletes the files too short for a title, removes the old directory file and
 * writes the collected entries back one by one. Every listing is complete before the first
 * deletion, so an exception during the search leaves the disk as it was.
 */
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
  // "*.DEF" passes; "*.*", "*", "DEF." and an empty text fail, as does a pattern with a path or
  // drive in it.
  size_t dot = pattern.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == pattern.size()) return false;
  std::string_view extension = pattern.substr(dot + 1);
  return extension.find_first_of("*?") == std::string_view::npos &&
         pattern.find_first_of("\\/:") == std::string_view::npos;
}

// Cuts four characters, the length of a dot and a three-letter extension: "ORDERS.DEF" gives
// "ORDERS". A name of four characters or fewer gives an empty text.
std::string lessExtension(const std::string& name) { return name.size() > 4 ? name.substr(0, name.size() - 4) : ""; }

DirectoryListing listOne(FileSystem& files, const DirectoryKind& kind) {
  DirectoryListing listing{std::string(kind.directoryFile), kind.recordLength, {}, {}};
  for (const DirectoryEntry& found : files.find(kind.pattern)) {
    if (found.isDirectory) continue;
    // Tested before the subtraction below, which is unsigned and would wrap round for a shorter
    // file. A file of exactly titleFromEnd bytes has its title at offset 0.
    if (found.size < kind.titleFromEnd) {
      listing.untitled.push_back(found.name);
      continue;
    }
    auto file = files.open(found.name, OpenMode::Read);
    std::string title = fixedText(file->readAt(file->size() - kind.titleFromEnd, kTitleLength), 0, kTitleLength);
    listing.records.push_back(padText(kind.entry(found.name, title, *file), size_t(kind.recordLength)));
  }
  return listing;
}

void rebuildOne(FileSystem& files, StorageReport& report, const DirectoryListing& listing,
                DirectoryPositions& positions) {
  for (const std::string& name : listing.untitled) files.remove(name);
  // With the old file gone no stale entry survives; a listing without records leaves no directory
  // file and no position.
  files.removeIfExists(listing.directoryFile);
  bool first = true;
  for (const std::string& record : listing.records) {
    report.listingTitle(trimRight(record.substr(0, kTitleLength)));
    // The first record makes the file and is entry 1; later ones are inserted, and each overwrites
    // the stored position, so the last insert's remains.
    int position = 1;
    if (first)
      files.writeWholeFile(listing.directoryFile, record);
    else
      position = insertDirectoryEntry(files, listing.directoryFile, listing.recordLength, kTitleLength, 0, record);
    first = false;
    positions[listing.directoryFile] = position;
  }
}

}  // namespace

std::vector<DirectoryListing> listDirectoryFiles(FileSystem& files, std::string_view messageFile) {
  std::vector<std::string> texts = readMessageBlock(files, messageFile, kRebuildDirectoriesBlock, kRebuildLines);
  auto text = [&](int line) { return trim(texts[size_t(line - 1)]); };

  // Padded but not trimmed, so leading blanks count: a form entry is 20 bytes of title, 20 of this
  // and 12 of name.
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
         // A first line of 45 characters is stored as 30, one of 12 as 12.
         size_t width = std::min<size_t>(readLine(file).size(), 30);
         return title + padText(name, 12) + integerBytes(static_cast<int>(width));
       }},
  };
  std::vector<DirectoryListing> listings;
  // A rejected pattern yields no listing at all, so the rebuild neither deletes its files nor
  // replaces its directory file.
  for (const DirectoryKind& kind : kinds)
    if (isSafePattern(kind.pattern)) listings.push_back(listOne(files, kind));
  return listings;
}

DirectoryPositions rebuildDirectoryFiles(FileSystem& files, StorageReport& report, std::string_view messageFile) {
  std::vector<std::string> texts = readMessageBlock(files, messageFile, kRebuildDirectoriesBlock, kRebuildLines);
  report.rebuildingDirectories(trim(texts[size_t(kRebuildCaptionLine - 1)]));
  DirectoryPositions positions;
  for (const DirectoryListing& listing : listDirectoryFiles(files, messageFile))
    rebuildOne(files, report, listing, positions);
  return positions;
}

}  // namespace kl
