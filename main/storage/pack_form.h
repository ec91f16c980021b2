#pragma once
// Pack: one form's data file rewritten without its deleted records, and every index of
// the form built afresh from the new file. It is also the repair for an inconsistent
// index.
//
// The invariant that makes it safe: from the moment <base>.DAT is renamed to <base>.PAK
// until the pack is complete, <base>.PAK holds the complete old data and is the only
// thing deleted last. A pack stopped anywhere (a crash, a full disk) leaves <base>.PAK
// and a partial <base>.DAT and partial indexes, and start-up recovery packs again from
// <base>.PAK (resumePack below). A failure is passed on to the caller with the files left
// so; the program's failure handler ends the run, and the next start finishes the pack.
#include <string>
#include <string_view>

#include "main/storage/form_storage.h"

namespace kl {

enum class PackResult {
  Packed,
  NothingToPack,  // no records, or no usable definition: nothing was changed
  Refused,        // the lock was refused: nothing was changed, nothing reported
  InUse,          // the data file could not be renamed: reported, nothing was changed
};

struct PackRequest {
  std::string base;  // the form's base name (the system forms RELATION and MENUS included)
  // Shown in the progress line: the caller's title in double quotes. Empty: the form's
  // title from the form directory, in double quotes. The system forms always show their
  // own titles, Relationships and Menus.
  std::string title{};
  // The definition file to read the layout from. Empty: <base>.DEF, or KL.REL and KL.MEN
  // for the system forms.
  std::string definitionFile{};
};

// Packs the form in the data directory of storage.files, reporting through
// storage.report. The definition, its sequence counter and the prepared image stay as
// they are.
PackResult packForm(FormStorage& storage, const PackRequest& request);
// The entry point of the menu's "Pack" and the procedure command PACK.
PackResult packForm(FormStorage& storage, std::string_view base, std::string_view title);

// Finishes an interrupted pack: <base>.PAK holds the complete old data, <base>.DAT (when
// there is one) the partial new data, which is deleted; the pack then goes on from the
// copy. NothingToPack, with nothing changed, when the form has no usable definition.
PackResult resumePack(FormStorage& storage, const PackRequest& request);

// Builds every index of the form afresh from its data file as it stands: the second half
// of a pack, for data that must not be copied (recovery puts the old data back when a
// pack fails). Deletes the index files of every field, indexed or not; nothing without a
// usable definition.
void rebuildIndexes(FormStorage& storage, const PackRequest& request);

// The file names of a pack.
std::string packedDataFileName(std::string_view base);  // <base>.PAK
// The definition file a form is packed with: KL.REL, KL.MEN or <base>.DEF.
std::string packDefinitionFile(std::string_view base);

}  // namespace kl
