/*
 * Reads and writes single fields of a configuration file at byte offsets, opening the file anew in
 * each call. The integer functions go through the byte functions and read two bytes.
 */
#include "main/console/settings_file.h"

#include "platform/bytes.h"

namespace kl {

std::string readSetting(FileSystem& files, std::string_view file, int offset, int width) {
  // A missing file reads as empty, so callers must expect fewer bytes than width.
  if (offset < 0 || width <= 0 || !files.exists(file)) return "";
  auto f = files.open(file, OpenMode::Read);
  return f->readAt(static_cast<uint64_t>(offset), static_cast<size_t>(width));
}

void writeSetting(FileSystem& files, std::string_view file, int offset, std::string_view bytes) {
  if (offset < 0) return;
  auto f = files.open(file, OpenMode::ReadWrite);
  f->writeAt(static_cast<uint64_t>(offset), bytes);
}

int readIntegerSetting(FileSystem& files, std::string_view file, int offset) {
  return getInteger(readSetting(files, file, offset, 2), 0);
}

void writeIntegerSetting(FileSystem& files, std::string_view file, int offset, int value) {
  writeSetting(files, file, offset, integerBytes(value));
}

}  // namespace kl
