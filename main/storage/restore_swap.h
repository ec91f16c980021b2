#pragma once
// A restore's files are written aside and take the place of the current ones only once
// the whole backup set has been read, so that a restore stopped anywhere leaves the data
// directory as it was.
//
// The protocol, in this order: the joined files are written into the folder RESTORE+255
// (a restore still reading; start-up recovery deletes it); when every volume has been
// read, that folder is renamed to RESTORE+255+.SET, which is the commit point. From then
// on the set is swapped in: each file replaces the data directory's own of that name, the
// prepared images are cleared as the restore's clearing pair says, RELATION and every
// form the restored BASE.DIR lists are packed, and the folder is deleted last. Every step
// is safe to run again, so start-up recovery finishes a swap that a crash stopped.
//
// RESTORE+255+.SET\CLEAR+255+.INF, the clearing pair: two CR LF lines, the file to
// create in the data directory and the pattern of the files then deleted.
#include <functional>
#include <string>
#include <string_view>

#include "main/storage/form_storage.h"

namespace kl {

inline constexpr std::string_view kRestoreStaging = "RESTORE\xFF";
inline constexpr std::string_view kRestoreReady = "RESTORE\xFF.SET";
inline constexpr std::string_view kRestoreClearingFile = "CLEAR\xFF.INF";

// The name in the staging folder of a data-directory file.
std::string stagedFileName(std::string_view file);

// An empty staging folder (what an earlier restore left there is deleted), holding the
// clearing pair.
void beginRestoreStaging(FileSystem& files, std::string_view clearingFile, std::string_view clearingPattern);
// Deletes the staging folder and everything in it; the data directory is untouched.
void abandonRestoreStaging(FileSystem& files);
// The commit point: the complete set is handed to the swap.
void commitRestoreStaging(FileSystem& files);

// Called before each pack with the title it packs.
using RestorePacking = std::function<void(const std::string& title)>;
// Swaps a committed set in and packs the forms (see above). The caller holds the
// maintenance lock. Nothing when no committed set exists.
void finishRestore(FormStorage& storage, const RestorePacking& packing);

// Deletes the files of the data directory, or of a folder below it, that match the
// pattern after creating createName (so that the pattern always finds something, as the
// clearing pairs expect). The system's own files (KL.*) other than createName, folders
// and work in progress (names holding byte 255) are never deleted.
void clearMatchingFiles(FileSystem& files, std::string_view createName, std::string_view pattern);

}  // namespace kl
