#pragma once
// The picklist screen of SHOW PICKLIST: the terminal's picklist items in a box, each with
// its mark, for the user to mark with the space bar (F4 all, F5 inverted) and to narrow
// to the marked ones (F10). F2 ends it: the deleted items are dropped from the file and
// the mark index is built afresh, so that a loop over the picklist sees the marks.
#include <string_view>

namespace kl {

struct FormStorage;
struct SystemState;

// Items of width 1..65 (any other width is 35); nothing happens unless the picklist's
// data file and mark index exist.
void showPicklist(SystemState& state, FormStorage& storage, int width);

}  // namespace kl
