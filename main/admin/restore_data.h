#pragma once
// "Restore Data": a backup set read back from its volumes, split files joined, and every
// form packed so that its indexes are rebuilt.
//
// The data directory changes only once every volume has been read: the set is written
// aside and then swapped in (restore_swap.h), so a restore stopped with Esc, by a wrong
// volume or by a crash leaves the data as it was; after a crash during the swap, the next
// start finishes it.

namespace kl {

struct SystemState;
struct FormStorage;

void restoreData(SystemState& state, FormStorage& storage);

}  // namespace kl
