#pragma once
// Where the cursor goes from a field: by the keys that leave a field, over the fields'
// boxes on the screen. Only fields of the same page are candidates for the moves within a
// page.
#include <string>

namespace kl {

class FieldTable;

enum class FieldMove { Enter, Right, Left, Up, Down, Home, End, PageDown, PageUp, Tab };

// The move an editor's exit key asks for; false for keys that are no move.
bool fieldMoveOf(const std::string& key, FieldMove& move);

struct MoveResult {
  int field = 0;
  int direction = 1;  // for skipping fields that cannot be entered
};

// From field current (1..n); gotoTarget: the GOTO target of the current field, 0 for none.
MoveResult moveField(const FieldTable& fields, int current, FieldMove move, int gotoTarget);

// The first field from field in the direction that can be entered, turning back at the
// ends; 0 when no field can be entered.
int enterableField(const FieldTable& fields, int field, int direction);

}  // namespace kl
