/*
 * Translates between directory records and entry structs, and looks entries up by title. The
 * readers and lookups go through readDirectoryRecords, which cuts a file into fixed-length
 * records. Nothing is cached: a lookup reads the whole directory again and goes through it from
 * the front, so it does not depend on the sort order.
 */
#include "main/storage/directory_files.h"

#include "main/storage/fixed_text.h"
#include "platform/bytes.h"

namespace kl {

// The widths add up to kLength (20 + 20 + 12 = 52), and fromBytes uses the same offsets. A change
// to one needs the others changed too.
std::string FormDirectoryEntry::toBytes() const {
  return padText(title, 20) + padText(secondText, 20) + padText(fileName, 12);
}

FormDirectoryEntry FormDirectoryEntry::fromBytes(std::string_view b) {
  return {trimRight(fixedText(b, 0, 20)), trimRight(fixedText(b, 20, 20)), trimRight(fixedText(b, 40, 12))};
}

std::string ProcedureDirectoryEntry::toBytes() const { return padText(title, 20) + padText(fileName, 12); }

ProcedureDirectoryEntry ProcedureDirectoryEntry::fromBytes(std::string_view b) {
  return {trimRight(fixedText(b, 0, 20)), trimRight(fixedText(b, 20, 12))};
}

std::string ChoiceDirectoryEntry::toBytes() const {
  // The width follows the texts as a 2-byte integer at offset 32, which makes up the 34 bytes.
  return padText(title, 20) + padText(fileName, 12) + integerBytes(width);
}

ChoiceDirectoryEntry ChoiceDirectoryEntry::fromBytes(std::string_view b) {
  return {trimRight(fixedText(b, 0, 20)), trimRight(fixedText(b, 20, 12)), getInteger(b, 32)};
}

std::vector<std::string> readDirectoryRecords(FileSystem& files, std::string_view directoryFile, int recordLength) {
  std::vector<std::string> records;
  // A record length of 0 would divide by zero below, and a missing file must not reach open.
  if (recordLength <= 0 || !files.fileSize(directoryFile)) return records;
  auto file = files.open(directoryFile, OpenMode::Read);
  // The division drops a partial record: 120 bytes at 52 a record give 2, and the last 16 are
  // ignored.
  uint64_t count = file->size() / uint64_t(recordLength);
  std::string all = file->readAt(0, static_cast<size_t>(count * uint64_t(recordLength)));
  // Counted again from the bytes received, so that a short read cannot make substr start past the
  // end.
  count = all.size() / size_t(recordLength);
  records.reserve(count);
  for (size_t i = 0; i < count; ++i) records.push_back(all.substr(i * size_t(recordLength), size_t(recordLength)));
  return records;
}

namespace {

// Entry has to supply kLength and fromBytes; findEntry also needs its title member.
template <class Entry>
std::vector<Entry> readEntries(FileSystem& files, std::string_view directoryFile) {
  std::vector<Entry> entries;
  for (const std::string& record : readDirectoryRecords(files, directoryFile, Entry::kLength))
    entries.push_back(Entry::fromBytes(record));
  return entries;
}

template <class Entry>
std::optional<Entry> findEntry(FileSystem& files, std::string_view directoryFile, std::string_view title) {
  // The first match in file order wins. Moving it out is fine because the vector is a temporary of
  // this loop.
  for (Entry& entry : readEntries<Entry>(files, directoryFile))
    if (sameTitle(entry.title, title)) return std::move(entry);
  return std::nullopt;
}

}  // namespace

std::vector<FormDirectoryEntry> readFormDirectory(FileSystem& files) {
  return readEntries<FormDirectoryEntry>(files, kFormDirectory);
}
std::vector<ProcedureDirectoryEntry> readProcedureDirectory(FileSystem& files) {
  return readEntries<ProcedureDirectoryEntry>(files, kProcedureDirectory);
}
std::vector<ChoiceDirectoryEntry> readChoiceDirectory(FileSystem& files) {
  return readEntries<ChoiceDirectoryEntry>(files, kChoiceDirectory);
}

bool sameTitle(std::string_view a, std::string_view b) { return upperCase(trim(a)) == upperCase(trim(b)); }

std::optional<FormDirectoryEntry> findForm(FileSystem& files, std::string_view title, std::string_view directory) {
  // The prefix is joined as it stands, so it must bring its own closing separator.
  return findEntry<FormDirectoryEntry>(files, std::string(directory) + std::string(kFormDirectory), title);
}
std::optional<ProcedureDirectoryEntry> findProcedure(FileSystem& files, std::string_view title) {
  return findEntry<ProcedureDirectoryEntry>(files, kProcedureDirectory, title);
}
std::optional<ChoiceDirectoryEntry> findChoiceList(FileSystem& files, std::string_view title) {
  return findEntry<ChoiceDirectoryEntry>(files, kChoiceDirectory, title);
}

bool listsTitle(FileSystem& files, std::string_view directoryFile, std::string_view title, int recordLength) {
  // The title takes the stored form first, 20 characters wide, so a longer one is compared by what
  // a record could hold. Leading blanks count here, unlike in sameTitle.
  std::string wanted = upperCase(trimRight(padText(title, kTitleLength)));
  for (const std::string& record : readDirectoryRecords(files, directoryFile, recordLength))
    if (upperCase(trimRight(fixedText(record, 0, kTitleLength))) == wanted) return true;
  return false;
}

}  // namespace kl
