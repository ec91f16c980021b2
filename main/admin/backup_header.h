#pragma once
// The backup header file that every volume of a backup set carries.
//
//   OFFSET  SIZE  MEANING
//        0     4  kind text ("DATA")
//        4     8  date of the backup, "dd/mm/yy" or "mm/dd/yy" (see backupDate)
//       12     2  volume number in the set, INTEGER; 1 for the first
//       14     4  backup set number, LONG
//       18     1  continuation marker: no file continues, or one does
//       19    12  after the marker of a continuing file only: its name, padded with blanks
//
// A freshly written header is 19 bytes long; the name is added when a file is split.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/calendar.h"

namespace kl {

struct BackupHeader {
  std::string kind;  // 4 characters
  std::string date;  // 8 characters
  int volume = 1;
  int32_t setNumber = 0;
  std::string marker;          // 1 character
  std::string continuingFile;  // empty unless the marker says a file continues
};

inline constexpr size_t kBackupHeaderLength = 19;
inline constexpr size_t kBackupHeaderNameOffset = 18;

std::string backupHeaderBytes(const BackupHeader& header);
// The header a file holds; nothing when it is shorter than 19 bytes. continuingMarker: the
// marker after which the 12-byte name follows.
std::optional<BackupHeader> readBackupHeader(std::string_view bytes, std::string_view continuingMarker);
// The bytes written at offset 18 when a file is split: the marker and the padded name.
std::string continuationBytes(std::string_view marker, std::string_view file);

// dayFirst: the date-order setting equals the day-first text. Day first: day, month and
// the year's last two digits; otherwise month, day and the year as the date gives it
// (two digits for the years 1981 to 2080 that the system keeps).
std::string backupDate(const LocalDateTime& now, bool dayFirst, std::string_view separator);

// The set number after the last one begun: it counts up and comes back to 1 after
// 1,000,000 (a damaged or negative number also starts again at 1).
int32_t nextBackupSetNumber(int32_t last);

}  // namespace kl
