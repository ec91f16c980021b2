#include "main/storage/recover_interrupted_work.h"

#include <string>
#include <vector>

#include "main/storage/directory_files.h"
#include "main/storage/directory_insert.h"
#include "main/storage/form_files.h"
#include "main/storage/import_target.h"
#include "main/storage/pack_form.h"
#include "main/storage/reformat_files.h"
#include "main/storage/restore_swap.h"
#include "platform/run_time_error.h"

namespace kl {

namespace {

class Recovery {
 public:
  explicit Recovery(FormStorage& storage) : storage_(storage), files_(storage.files), report_(storage.report) {}

  // While another program holds the maintenance lock, what looks interrupted may be its
  // work in progress: it is left to that program, or to the next start after it.
  void run() {
    MaintenanceHold maintenance(storage_.maintenance);
    if (!maintenance.take()) return;
    undoReformat();
    finishPacks();
    restoreDirectory(kFormDirectory, kFormDirectorySafetyCopy);
    restoreDirectory(kChoiceDirectory, kChoiceDirectorySafetyCopy);
    finishRestoreSwap();
    dropImportStaging();
  }

  void menus() {
    MaintenanceHold maintenance(storage_.maintenance);
    if (maintenance.take()) finishPacks(kMenusBase);
  }

 private:
  // Runs a step that works on the file; a failure is reported and recovery goes on.
  template <typename Step>
  bool attempt(const std::string& file, Step step) {
    try {
      step();
      return true;
    } catch (const RunTimeError&) {
      report_.recoveryFailed(file);
      return false;
    }
  }

  std::optional<std::string> reformattedForm() {
    std::optional<std::string> base;
    std::string info(kRecoverInfoFile);
    attempt(info, [&] {
      if (files_.exists(info)) base = recoverInfoBase(files_.readWholeFile(info));
    });
    return base;
  }

  // The old definition is the marker of the unfinished reformat, so it takes its own name
  // back last: until then a crash makes the next start do all of this again. The data is
  // packed with the old definition where it lies, and only the data file of the new
  // design is deleted, the old data once its copy is there to replace it.
  void undoReformat() {
    const std::string oldDefinition(kOldDefinitionFile), oldData(kOldDataFile);
    if (!files_.exists(oldDefinition)) {
      attempt(oldData, [&] { files_.removeIfExists(oldData); });
      return;
    }
    std::optional<std::string> base = reformattedForm();
    if (!base) {
      report_.reformatUnnamed();
      return;
    }
    report_.reformatUndone(*base);
    const std::string definition = definitionFileName("", *base), data = dataFileName("", *base);
    std::string current = definition;
    bool restored = attempt(current, [&] {
      files_.removeIfExists(definition);
      files_.removeIfExists(current = preparedImageFileName("", *base));
      current = data;
      if (files_.exists(oldData)) {
        files_.removeIfExists(data);
        files_.rename(current = oldData, data);
      } else if (!files_.exists(data)) {
        files_.open(data, OpenMode::Create);  // the form had no data file
      }
    });
    // A pack left over is finished below with the restored definition.
    if (restored && !files_.exists(packedDataFileName(*base)))
      packOrPutBack(PackRequest{*base, {}, oldDefinition}, false);
    if (restored) attempt(oldDefinition, [&] { files_.rename(oldDefinition, definition); });
    report_.recoveryEnds();
  }

  // only: the base name of the one form to look at; empty for every form.
  void finishPacks(std::string_view only = {}) {
    std::vector<std::string> bases;
    for (const DirectoryEntry& e : files_.find(only.empty() ? std::string("*.PAK") : std::string(only) + ".PAK")) {
      std::string base = e.name.substr(0, e.name.size() - 4);
      if (!e.isDirectory && isPlainBaseName(base)) bases.push_back(base);
    }
    if (bases.empty()) return;
    report_.repackingBegins();
    for (const std::string& base : bases) {
      report_.repacking(base);
      if (packOrPutBack(PackRequest{base, {}, {}}, true) == PackResult::NothingToPack) {
        // No definition to pack with: the old data is the form's data again.
        attempt(packedDataFileName(base), [&] { putBackOldData(base); });
      }
    }
    report_.recoveryEnds();
  }

  // A pack that fails here would leave the partial data in use until the next start, and
  // what was written to it meanwhile lost when that start packs again: the complete old
  // data takes its place instead, and its indexes are built for it. When even that fails
  // (the disk stays full), the index files go, so that none names a wrong record; a pack
  // from the menu rebuilds them once there is room.
  std::optional<PackResult> packOrPutBack(const PackRequest& request, bool resume) {
    try {
      return resume ? resumePack(storage_, request) : packForm(storage_, request);
    } catch (const RunTimeError&) {
      report_.recoveryFailed(dataFileName("", request.base));
    }
    const std::string packed = packedDataFileName(request.base);
    if (!attempt(packed, [&] {
          if (files_.exists(packed)) putBackOldData(request.base);
        }))
      return std::nullopt;
    try {
      rebuildIndexes(storage_, request);
    } catch (const RunTimeError&) {
      for (const DirectoryEntry& e : files_.find(request.base + ".*"))
        if (isIndexFileName(e.name)) attempt(e.name, [&] { storage_.indexes.removeIndexFile(e.name); });
    }
    return std::nullopt;
  }

  // While <base>.PAK exists, <base>.DAT is the partial copy of it.
  void putBackOldData(const std::string& base) {
    files_.removeIfExists(dataFileName("", base));
    files_.rename(packedDataFileName(base), dataFileName("", base));
  }

  void restoreDirectory(std::string_view directoryFile, std::string_view safetyCopy) {
    const std::string file(directoryFile), copy(safetyCopy), partial = partialCopyName(safetyCopy);
    attempt(partial, [&] { files_.removeIfExists(partial); });
    if (files_.fileSize(copy).value_or(0) == 0) return;  // an empty copy is no directory
    attempt(copy, [&] {
      files_.removeIfExists(file);
      files_.rename(copy, file);
    });
  }

  // A restore that was still reading its volumes is dropped (the data never changed); one
  // whose set was complete is swapped in and packed to the end.
  void finishRestoreSwap() {
    attempt(std::string(kRestoreStaging), [&] { abandonRestoreStaging(files_); });
    if (!files_.exists(kRestoreReady)) return;
    report_.repackingBegins();
    attempt(std::string(kRestoreReady),
            [&] { finishRestore(storage_, [&](const std::string& title) { report_.repacking(title); }); });
    report_.recoveryEnds();
  }

  // An import that had not committed its records leaves its form untouched.
  void dropImportStaging() {
    const std::string staged(kImportStaging);
    attempt(staged, [&] { files_.removeIfExists(staged); });
  }

  FormStorage& storage_;
  FileSystem& files_;
  StorageReport& report_;
};

}  // namespace

void recoverInterruptedWork(FormStorage& storage) { Recovery(storage).run(); }

void recoverMenuPack(FormStorage& storage) { Recovery(storage).menus(); }

}  // namespace kl
