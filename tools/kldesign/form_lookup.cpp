/*
 * Resolves a form's title or base name to both.
 */
#include "tools/kldesign/form_lookup.h"

#include "main/storage/directory_files.h"
#include "main/storage/form_files.h"
#include "platform/bytes.h"

namespace kl::design {

std::optional<NamedForm> namedForm(FileSystem& files, const std::string& form) {
  // A listed title wins over a base name spelled the same.
  if (std::optional<FormDirectoryEntry> entry = findForm(files, form))
    return NamedForm{upperCase(trimRight(entry->fileName)), trimRight(entry->title)};
  std::string base = upperCase(form);
  // An empty name never reaches the file check.
  if (!base.empty() && files.exists(definitionFileName("", base))) return NamedForm{base, base};
  return std::nullopt;
}

}  // namespace kl::design
