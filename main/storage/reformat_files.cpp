/*
 * Encodes a form's base name for RECOVER.INF and decodes it again, refusing short or malformed
 * content.
 */
#include "main/storage/reformat_files.h"

#include "main/storage/form_files.h"
#include "platform/bytes.h"

namespace kl {

std::string recoverInfoBytes(std::string_view base) { return "REFORMAT" + padText(base, 8); }

// Bytes after the sixteenth are ignored.
std::optional<std::string> recoverInfoBase(std::string_view bytes) {
  if (bytes.size() < 16) return std::nullopt;
  std::string base = upperCase(trimRight(bytes.substr(8, 8)));
  if (!isPlainBaseName(base)) return std::nullopt;
  return base;
}

}  // namespace kl
