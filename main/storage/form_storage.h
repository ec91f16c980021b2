#pragma once
// The form storage of one program run: the data directory's files, the one index store
// with the traversal cursor that every index walk shares, the forms held open under a
// lock, and the report through which storage tells the user what it must. The program
// creates it at start-up (a tool for its own work) and hands it to every part that reads
// or writes records: the relationship look-ups, the designer's writes, and after them the
// entry screen, procedures and pack, whose work the maintenance lock keeps apart from other
// programs'.
#include "main/storage/form_locks.h"
#include "main/storage/index_store.h"
#include "main/storage/maintenance_lock.h"
#include "main/storage/open_forms.h"
#include "main/storage/storage_report.h"
#include "platform/file_system.h"

namespace kl {

struct FormStorage {
  FormStorage(FileSystem& fileSystem, StorageReport& storageReport)
      : files(fileSystem),
        report(storageReport),
        locks(fileSystem),
        indexes(fileSystem, storageReport, &locks),
        openForms(locks),
        maintenance(fileSystem) {}

  FileSystem& files;
  StorageReport& report;
  FormLocks locks;  // before everything that takes them
  IndexStore indexes;
  OpenForms openForms;
  MaintenanceLock maintenance;  // held by pack and recovery
};

}  // namespace kl
