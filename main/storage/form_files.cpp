/*
 * Builds and tests file names purely as text, without touching the disk. The builders join their
 * parts unchecked, so a doubtful base has to go through isPlainBaseName first.
 */
#include "main/storage/form_files.h"

#include <algorithm>

namespace kl {

namespace {
// Adds no separator, so a non-empty directory must end with its own.
std::string withExtension(std::string_view directory, std::string_view base, std::string_view extension) {
  std::string name(directory);
  name += base;
  name += extension;
  return name;
}
}  // namespace

bool isPlainBaseName(std::string_view base) {
  if (base.empty() || base.size() > 8) return false;
  for (char c : base) {
    // As a signed char, a byte from 128 up would be negative and fail the test against the blank.
    unsigned char b = static_cast<unsigned char>(c);
    if (b <= ' ' || b == 127 || b == 255 || std::string_view("\\/:*?.\"<>|").find(c) != std::string_view::npos)
      return false;
  }
  return true;
}

std::string indexFileName(std::string_view base, int fieldNumber) {
  return std::string(base) + "." + std::to_string(fieldNumber);
}

bool isIndexFileName(std::string_view name) {
  size_t dot = name.rfind('.');
  // An empty extension is refused here because the digit search below would find nothing wrong in
  // it.
  if (dot == std::string_view::npos || dot + 1 == name.size()) return false;
  return name.substr(dot + 1).find_first_not_of("0123456789") == std::string_view::npos;
}

std::string definitionFileName(std::string_view directory, std::string_view base) {
  return withExtension(directory, base, ".DEF");
}

std::string dataFileName(std::string_view directory, std::string_view base) {
  return withExtension(directory, base, ".DAT");
}

std::string preparedImageFileName(std::string_view directory, std::string_view base) {
  return withExtension(directory, base, ".PPR");
}

std::string privateEntriesName(std::string_view name, size_t directoryLength, std::string_view terminalId) {
  // Pads or cuts to the last two characters: "7" gives "07", "123" gives "23".
  std::string code = std::string(2 - std::min<size_t>(terminalId.size(), 2), '0') + std::string(terminalId);
  code = code.substr(code.size() - 2);
  std::string renamed(name);
  if (renamed.size() < directoryLength + 3) return renamed;
  // With no directory and code "07", CUSTOMER.DAT becomes C07TOMER.DAT.
  renamed.replace(directoryLength + 1, 2, code);
  return renamed;
}

}  // namespace kl
