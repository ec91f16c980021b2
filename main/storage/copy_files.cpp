/*
 * Expands the source pattern, derives a target name for each file found and copies the contents in
 * blocks, skipping directories.
 */
#include "main/storage/copy_files.h"

#include "main/storage/block_copy.h"

namespace kl {

int copyFiles(FileSystem& files, std::string_view source, std::string_view destination) {
  size_t star = destination.find('*');
  bool renaming = star != std::string_view::npos;
  std::string destinationBase(renaming ? destination.substr(0, star) : destination);
  size_t slash = source.rfind('\\');
  // The found names are joined to this folder again before opening, so it keeps its closing
  // backslash.
  std::string sourceFolder(slash == std::string_view::npos ? "" : source.substr(0, slash + 1));

  int copied = 0;
  for (const DirectoryEntry& found : files.find(source)) {
    if (found.isDirectory) continue;
    // Without a star the target is the same for each match, so a later match replaces an earlier
    // one.
    std::string to = destinationBase;
    if (renaming) {
      size_t dot = found.name.find('.');
      if (dot != std::string::npos) to += found.name.substr(dot + 1);
    }
    std::string from = sourceFolder + found.name;
    // Deleting the destination first would destroy a source that is the same file.
    if (files.hostPath(from) == files.hostPath(to)) continue;
    // Size 0 stands for both a missing and an empty target, and neither is removed.
    if (files.fileSize(to).value_or(0) > 0) files.remove(to);
    auto in = files.open(from, OpenMode::Read);
    auto out = files.open(to, OpenMode::Create);
    copyInBlocks(*in, *out);
    ++copied;
  }
  return copied;
}

}  // namespace kl
