#include "main/storage/restore_swap.h"

#include <vector>

#include "main/storage/directory_files.h"
#include "main/storage/form_files.h"
#include "main/storage/form_locks.h"
#include "main/storage/pack_form.h"
#include "platform/bytes.h"

namespace kl {

namespace {

std::string inFolder(std::string_view folder, std::string_view file) {
  return std::string(folder) + "\\" + std::string(file);
}

// The folder part of a name or pattern, with its final separator ("A:\KLBACKUP\", "").
std::string folderPart(std::string_view name) {
  size_t cut = name.find_last_of("\\:");
  return cut == std::string_view::npos ? std::string() : std::string(name.substr(0, cut + 1));
}

void removeFolder(FileSystem& files, std::string_view folder) {
  if (!files.exists(folder)) return;
  for (const DirectoryEntry& e : files.find(inFolder(folder, "*.*")))
    if (!e.isDirectory) files.remove(inFolder(folder, e.name));
  files.removeDirectory(folder);
}

bool isSystemFileName(std::string_view name) { return upperCase(name.substr(0, 3)) == "KL."; }

}  // namespace

std::string stagedFileName(std::string_view file) { return inFolder(kRestoreStaging, file); }

void beginRestoreStaging(FileSystem& files, std::string_view clearingFile, std::string_view clearingPattern) {
  removeFolder(files, kRestoreStaging);
  files.makeDirectory(kRestoreStaging);
  files.writeWholeFile(stagedFileName(kRestoreClearingFile),
                       std::string(clearingFile) + "\r\n" + std::string(clearingPattern) + "\r\n");
}

void abandonRestoreStaging(FileSystem& files) { removeFolder(files, kRestoreStaging); }

void commitRestoreStaging(FileSystem& files) { files.rename(kRestoreStaging, kRestoreReady); }

void clearMatchingFiles(FileSystem& files, std::string_view createName, std::string_view pattern) {
  files.open(createName, OpenMode::ReadWrite);
  const std::string folder = folderPart(pattern);
  const std::string created = upperCase(std::string_view(createName).substr(folderPart(createName).size()));
  for (const DirectoryEntry& e : files.find(pattern)) {
    if (e.isDirectory || e.name.find('\xFF') != std::string::npos) continue;
    if ((isSystemFileName(e.name) && e.name != created) || isFormLockFileName(e.name)) continue;
    files.remove(folder + e.name);
  }
}

// Each step below is safe to repeat: a file already moved is no longer in the folder, the
// clearing and the packs give the same result when done again, and the folder goes last.
void finishRestore(FormStorage& storage, const RestorePacking& packing) {
  FileSystem& files = storage.files;
  if (!files.exists(kRestoreReady)) return;
  MaintenanceHold maintenance(storage.maintenance);
  maintenance.take();
  const std::string clearing = inFolder(kRestoreReady, kRestoreClearingFile);
  for (const DirectoryEntry& e : files.find(inFolder(kRestoreReady, "*.*"))) {
    if (e.isDirectory || e.name.find('\xFF') != std::string::npos || isFormLockFileName(e.name)) continue;
    files.removeIfExists(e.name);
    files.rename(inFolder(kRestoreReady, e.name), e.name);
  }
  if (files.exists(clearing)) {
    std::string bytes = files.readWholeFile(clearing);
    size_t end = bytes.find("\r\n");
    std::string createName = bytes.substr(0, end);
    std::string pattern = end == std::string::npos ? std::string() : bytes.substr(end + 2);
    pattern = pattern.substr(0, pattern.find("\r\n"));
    // A damaged pair clears nothing rather than something it should not.
    if (!createName.empty() && !pattern.empty() && folderPart(pattern).empty())
      clearMatchingFiles(files, createName, pattern);
  }
  std::vector<PackRequest> packs{{std::string(kRelationBase), {}, {}}};
  for (const FormDirectoryEntry& form : readFormDirectory(files))
    if (isPlainBaseName(form.fileName)) packs.push_back({form.fileName, "\"" + form.title + "\"", {}});
  for (const PackRequest& request : packs) {
    packing(request.title.empty() ? std::string("Relationships") : request.title.substr(1, request.title.size() - 2));
    // An empty data file is not packed, but the indexes of the data it replaced must go.
    if (packForm(storage, request) == PackResult::NothingToPack) rebuildIndexes(storage, request);
  }
  files.removeIfExists(clearing);
  removeFolder(files, kRestoreReady);
}

}  // namespace kl
