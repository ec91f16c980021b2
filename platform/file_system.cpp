/*
 * Builds the conveniences of File and FileSystem from the virtual operations an implementation
 * supplies, and does the DOS wildcard match. The file helpers keep nothing between calls: each
 * opened file closes when its unique_ptr goes, and errors from the underlying operations pass
 * straight to the caller. Matching works on names alone and touches no file.
 */
#include "platform/file_system.h"

#include <algorithm>

#include "platform/bytes.h"

namespace kl {

size_t File::readInto(uint64_t pos, char* out, size_t n) {
  std::string bytes = readAt(pos, n);
  std::copy(bytes.begin(), bytes.end(), out);
  return bytes.size();
}

std::optional<uint64_t> FileSystem::fileSize(std::string_view name) {
  auto entry = stat(name);
  if (!entry || entry->isDirectory) return std::nullopt;
  return entry->size;
}

std::string FileSystem::readWholeFile(std::string_view name) {
  auto file = open(name, OpenMode::Read);
  return file->readAt(0, static_cast<size_t>(file->size()));
}

void FileSystem::writeWholeFile(std::string_view name, std::string_view bytes) {
  auto file = open(name, OpenMode::Create);
  file->writeAt(0, bytes);
}

// The source is opened first, so a missing one fails before Create empties the target. A file of
// 150000 bytes is read at 0, 65536 and 131072, the last read giving 18928 bytes.
void FileSystem::copyFile(std::string_view from, std::string_view to) {
  auto in = open(from, OpenMode::Read);
  auto out = open(to, OpenMode::Create);
  constexpr size_t kChunk = 64 * 1024;
  uint64_t size = in->size();
  for (uint64_t pos = 0; pos < size; pos += kChunk) out->writeAt(pos, in->readAt(pos, kChunk));
}

void FileSystem::removeIfExists(std::string_view name) {
  if (exists(name)) remove(name);
}

namespace {

// One part (name or extension): '*' matches any run of characters, '?' one character
// or nothing at the end of the part.
bool matchPart(std::string_view p, std::string_view n) {
  if (p.empty()) return n.empty();
  if (p[0] == '*') {
    // Starting at 0 lets '*' match nothing; going up to n.size() lets it take all that is left.
    for (size_t k = 0; k <= n.size(); ++k)
      if (matchPart(p.substr(1), n.substr(k))) return true;
    return false;
  }
  if (p[0] == '?') {
    if (n.empty()) return matchPart(p.substr(1), n);  // nothing left: '?' matches nothing
    return matchPart(p.substr(1), n.substr(1));
  }
  if (n.empty()) return false;
  char a = p[0], b = n[0];
  if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 32);
  if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 32);
  return a == b && matchPart(p.substr(1), n.substr(1));
}

void splitExtension(std::string_view s, std::string_view& base, std::string_view& ext, bool& hasDot) {
  // The last dot divides the name: A.B.C gives A.B and C.
  size_t dot = s.rfind('.');
  hasDot = dot != std::string_view::npos;
  base = hasDot ? s.substr(0, dot) : s;
  ext = hasDot ? s.substr(dot + 1) : std::string_view();
}

}  // namespace

bool matchesDosPattern(std::string_view pattern, std::string_view name) {
  if (pattern == "*" || pattern == "*.*") return true;
  std::string_view pb, pe, nb, ne;
  bool pdot, ndot;
  splitExtension(pattern, pb, pe, pdot);
  splitExtension(name, nb, ne, ndot);
  // Without a dot the pattern must fit the whole name, its dot included: CUST* matches CUST.DAT,
  // but CUST does not.
  if (!pdot) return matchPart(pattern, name);
  return matchPart(pb, nb) && matchPart(pe, ne);
}

}  // namespace kl
