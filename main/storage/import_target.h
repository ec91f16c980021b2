#pragma once
// The records an import brings into a form. They are written aside and take the place of
// the form's data only when the import is complete, so a failed import (a bad source, a
// full disk, a crash) never loses what was there.
//
// The protocol, in this order: the records are written into IMPORT+255+.DAT (in append
// mode after a copy of the form's whole records); when the import is complete that file
// is renamed to <base>.PAK, which is the commit point; the pack that follows (resumePack)
// deletes the old <base>.DAT, copies the live records of <base>.PAK into a new one and
// builds every index. A crash before the rename leaves the form as it was, and start-up
// recovery deletes the staged file; a crash after it is an interrupted pack, which
// recovery finishes from <base>.PAK. The maintenance lock is held from the first staged
// record to the end of the pack, so no other program's recovery takes the work for an
// interrupted one. The form's lock (mode 3, as for a pack) is held from before the copy of
// the old records to the end of the pack, so another terminal's save can neither be left
// out of the copy nor land in a data file that the pack then replaces.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "main/storage/form_lock_hold.h"
#include "main/storage/form_storage.h"
#include "main/storage/pack_form.h"

namespace kl {

inline constexpr std::string_view kImportStaging = "IMPORT\xFF.DAT";

enum class ImportMode { Append, Replace };

class ImportTarget {
 public:
  // base: the form; recordLength: its record length (status byte and lock word included);
  // title: shown by the pack, as packForm's requests give it.
  ImportTarget(FormStorage& storage, std::string base, int recordLength, ImportMode mode, std::string title);
  // Deletes the staged file unless the import was committed.
  ~ImportTarget();
  ImportTarget(const ImportTarget&) = delete;
  ImportTarget& operator=(const ImportTarget&) = delete;

  // Takes the form's lock and the maintenance lock and starts the staged file; false, with
  // the refusal reported (packRefused) and nothing changed, when another terminal uses the
  // form, another program holds the maintenance lock, or an interrupted pack of the form
  // is still waiting for recovery.
  bool begin();
  // One record: the field values in field order, cut or padded with blanks to the
  // record's length after the status byte and lock word.
  void add(std::string_view values);
  int64_t added() const { return added_; }
  // The staged records become the form's data, and the form is packed.
  PackResult commit();

 private:
  void flush();

  FormStorage& storage_;
  std::string base_, title_;
  int recordLength_;
  ImportMode mode_;
  FormLockHold formLock_;  // before maintenance_, which goes first
  MaintenanceHold maintenance_;
  std::unique_ptr<File> staged_;
  std::string pending_;
  int64_t added_ = 0;
  bool committed_ = false;
};

}  // namespace kl
