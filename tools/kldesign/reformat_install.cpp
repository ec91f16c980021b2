#include "tools/kldesign/reformat_install.h"

#include <stdexcept>

#include "main/storage/form_files.h"
#include "main/storage/form_storage.h"
#include "main/storage/maintenance_lock.h"
#include "main/storage/recover_interrupted_work.h"
#include "main/storage/reformat_files.h"
#include "platform/run_time_error.h"
#include "tools/kldesign/directory_view.h"

namespace kl::design {

namespace {

void removeQuietly(FileSystem& files, const std::string& name) {
  try {
    files.removeIfExists(name);
  } catch (const RunTimeError&) {
  }
}

}  // namespace

void installReformat(FileSystem& files, const std::string& target, const std::string& staging, const std::string& base,
                     const std::vector<std::string>& staged, StorageReport& report) {
  DirectoryView view(files, target);
  const std::string oldDefinition(kOldDefinitionFile), oldData(kOldDataFile);
  const std::string definition = definitionFileName("", base), data = dataFileName("", base);
  if (view.exists(oldDefinition) || view.exists(oldData))
    throw std::runtime_error("the files of an interrupted reformat are still in " + target +
                             "; start the system there once to put them right");
  // A program of the system starting meanwhile must not undo the reformat as interrupted.
  MaintenanceLock maintenance(view);
  MaintenanceHold hold(maintenance);
  if (!hold.take())
    throw std::runtime_error("a program of the system is packing or recovering in " + target + "; build again later");
  auto move = [&](const std::string& name) { files.rename(staging + "\\" + name, target + "\\" + name); };

  // The form is named before its old design is moved, and the new design takes its name
  // only when everything else is in place: OLD+255+.DEF marks exactly the time between.
  view.writeWholeFile(std::string(kRecoverInfoFile), recoverInfoBytes(base));
  view.rename(definition, oldDefinition);
  try {
    if (view.exists(data)) view.rename(data, oldData);
    for (const DirectoryEntry& e : view.find(base + ".*"))
      if (isIndexFileName(e.name) || e.name == preparedImageFileName("", base)) view.remove(e.name);
    for (const std::string& name : staged)
      if (name != definition) move(name);
    move(definition);
    view.remove(oldDefinition);
  } catch (const RunTimeError&) {
    hold.release();  // recovery takes it itself
    FormStorage storage(view, report);
    recoverInterruptedWork(storage);
    // Put back, the form needs the name no more; until then the next start does.
    if (!view.exists(oldDefinition)) removeQuietly(view, std::string(kRecoverInfoFile));
    throw;
  }
  // Leftovers of a complete reformat, which the next start removes as well.
  removeQuietly(view, oldData);
  removeQuietly(view, std::string(kRecoverInfoFile));
}

}  // namespace kl::design
