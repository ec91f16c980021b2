/*
 * Converts a backup header between its fields and its fixed-position bytes, and works out the date
 * text and set number that go into it. The writer and the reader use the same offsets, so a change
 * to one needs the same change in the other. continuationBytes gives only the tail, for a header
 * that is already on the volume.
 */
#include "main/admin/backup_header.h"

#include "platform/bytes.h"

namespace kl {

std::string backupHeaderBytes(const BackupHeader& header) {
  std::string bytes = padText(header.kind, 4) + padText(header.date, 8) + integerBytes(header.volume) +
                      longBytes(header.setNumber) + padText(header.marker, 1);
  // With the name the header grows from 19 to 31 bytes.
  if (!header.continuingFile.empty()) bytes += padText(header.continuingFile, 12);
  return bytes;
}

std::optional<BackupHeader> readBackupHeader(std::string_view bytes, std::string_view continuingMarker) {
  if (bytes.size() < kBackupHeaderLength) return std::nullopt;
  BackupHeader header{std::string(bytes.substr(0, 4)),
                      std::string(bytes.substr(4, 8)),
                      getInteger(bytes, 12),
                      getLong(bytes, 14),
                      std::string(bytes.substr(18, 1)),
                      {}};
  // A header of exactly 19 bytes still passes here: the name then comes out empty.
  if (header.marker == continuingMarker) header.continuingFile = trimRight(bytes.substr(19, 12));
  return header;
}

std::string continuationBytes(std::string_view marker, std::string_view file) {
  return padText(marker, 1) + padText(file, 12);
}

// The year is always written with two digits: the field has room for eight characters.
std::string twoDigits(int n) {
  // Adding 100 before the second remainder keeps a negative number in range: -1 gives 99, 2024
  // gives 24.
  n = (n % 100 + 100) % 100;
  return {char('0' + n / 10), char('0' + n % 10)};
}

std::string backupDate(const LocalDateTime& now, bool dayFirst, std::string_view separator) {
  std::string day = twoDigits(now.date.day), month = twoDigits(now.date.month), year = twoDigits(now.date.year);
  std::string sep = padText(separator, 1);
  return dayFirst ? day + sep + month + sep + year : month + sep + day + sep + year;
}

// 999,999 is followed by 1,000,000, and that by 1.
int32_t nextBackupSetNumber(int32_t last) { return last < 1 || last >= 1'000'000 ? 1 : last + 1; }

}  // namespace kl
