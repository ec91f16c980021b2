#pragma once
// Inserting into a directory file at the entry's sorted place.
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace kl {

// The safety copy an insert into this directory file works beside: BASE.DIR and
// CHOICES.DIR have one (in the same directory), PROC.DIR and others none.
std::optional<std::string> safetyCopyName(std::string_view directoryFile);
// The name a safety copy is written under until it is complete (BASEDIR+255+.NEW): one
// left behind is a partial copy of a directory file that has not changed yet.
std::string partialCopyName(std::string_view safetyCopy);

// Inserts record (cut or padded to recordLength) after every entry whose key (keyLength
// characters at keyOffset, compared upper-cased) is smaller or equal, shifting the
// entries behind it one record towards the end. Returns the new entry's position (1..).
// While the entries move, a complete safety copy of the whole file exists (written as
// BASEDIR+255+.NEW and renamed when whole); it is removed when the insert is complete, so
// one left behind marks an interrupted insert and holds the directory as it was.
int insertDirectoryEntry(FileSystem& files, std::string_view directoryFile, int recordLength, int keyLength,
                         int keyOffset, std::string_view record);

}  // namespace kl
