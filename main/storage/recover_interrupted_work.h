#pragma once
// Start-up recovery: what an interrupted reformat, pack or directory insert left in the
// data directory is put right before the menu is first shown.
//
// Its rules, which hold for a crash at any point of the work and of recovery itself:
// nothing that is the only copy of a form's data or definition is deleted before its
// replacement is complete; every step is safe to run again, so a recovery that dies is
// finished by the next start; and a step that fails (a read-only file, a full disk) is
// reported and left for the next start, while recovery goes on with the others and start-up
// goes on to the menu. It never waits for ever and never ends the program. While another
// program sharing the directory holds the maintenance lock (maintenance_lock.h), it does
// nothing: that program's work is not interrupted.
#include "main/storage/form_storage.h"

namespace kl {

// 1. An interrupted reformat (OLD+255+.DEF present, reformat_files.h): the form RECOVER.INF
//    names gets its old definition and data back and is packed, which rebuilds its indexes
//    for the old design. Without OLD+255+.DEF, a TEMP+255+.DAT is the leftover of a complete
//    reformat and is deleted. Without a form's name the files are left alone, reported.
// 2. Interrupted packs (every <base>.PAK): each form is packed again from its old data.
// 3. Interrupted directory inserts: a non-empty safety copy of BASE.DIR or CHOICES.DIR
//    replaces the file; a partial copy (+255+.NEW), written while the file had not changed,
//    is deleted.
// 4. An interrupted restore (restore_swap.h): a set still being read is deleted, a complete
//    one is swapped in and its forms packed.
// 5. An interrupted import (import_target.h): records staged but never committed are
//    deleted; one committed is an interrupted pack (step 2).
void recoverInterruptedWork(FormStorage& storage);

// The one piece of it the log-in cannot wait for: an interrupted pack of the menus
// (MENUS.PAK), whose partial MENUS.DAT could lack the menu a password opens, and so bar
// the way to the main loop where the rest of recovery runs. Start-up calls it first.
void recoverMenuPack(FormStorage& storage);

}  // namespace kl
