/*
 * Maps an exit key to a move and works out which field that move leads to from a given field.
 * Fields are treated as rectangles on their page, and the field table is scanned for the nearest
 * rectangle on the wanted side. Where no neighbour exists, the move falls back on field numbers,
 * on another page or on staying put. The target may be a field that cannot be entered, so the
 * direction returned with it is what enterableField needs to step on from there. No state is kept
 * between calls.
 */
#include "main/entry/field_moves.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "main/entry/field_editors.h"
#include "main/storage/field_table.h"
#include "platform/keys.h"

namespace kl {

namespace {

// All edges are inclusive: a field of one row has top equal to bottom.
struct Box {
  int page, top, bottom, left, right;
};

// A display width of 0 counts as 1, so a box covers at least one column; a field at column 10 with
// width 5 covers 10 to 14.
Box boxOf(const FieldTable& fields, int f) {
  const FieldDescriptor& d = fields[f];
  return {d.page, d.screenRow, d.screenRow + fieldHeight(d) - 1, d.screenColumn,
          d.screenColumn + std::max<int>(d.displayWidth, 1) - 1};
}

bool rowsOverlap(const Box& a, const Box& b) { return a.top <= b.bottom && b.top <= a.bottom; }

// The first field whose box starts in a column from `from` to 80 on the rows of `box`.
int rightNeighbour(const FieldTable& fields, int current, const Box& box) {
  // Columns are the outer loop, so the nearest left edge wins and, within one column, the lowest
  // field number.
  for (int column = box.right + 1; column <= 80; ++column)
    for (int f = 1; f <= fields.fieldCount(); ++f) {
      Box other = boxOf(fields, f);
      if (f != current && other.page == box.page && other.left == column && rowsOverlap(box, other)) return f;
    }
  return 0;
}

int leftNeighbour(const FieldTable& fields, int current, const Box& box) {
  for (int column = box.left - 1; column >= 1; --column)
    for (int f = 1; f <= fields.fieldCount(); ++f) {
      Box other = boxOf(fields, f);
      // Here a box counts as soon as it covers the column, so nearness is measured to its right
      // edge, not its left one.
      if (f != current && other.page == box.page && other.left <= column && column <= other.right &&
          rowsOverlap(box, other))
        return f;
    }
  return 0;
}

// Among the fields of the nearest row above (step -1) or below, the one whose column is
// closest, the one further right on a tie.
int verticalNeighbour(const FieldTable& fields, int current, const Box& box, int step) {
  int bestRow = 0;
  for (int f = 1; f <= fields.fieldCount(); ++f) {
    Box other = boxOf(fields, f);
    if (f == current || other.page != box.page) continue;
    // Down measures from the bottom row: from a field on rows 5 to 8, one starting on row 7 is not
    // below, one on row 9 is.
    bool beyond = step < 0 ? other.top < box.top : other.top > box.bottom;
    if (beyond && (bestRow == 0 || (step < 0 ? other.top > bestRow : other.top < bestRow))) bestRow = other.top;
  }
  if (bestRow == 0) return 0;
  int best = 0, bestDistance = INT_MAX, bestColumn = 0;
  for (int f = 1; f <= fields.fieldCount(); ++f) {
    Box other = boxOf(fields, f);
    if (f == current || other.page != box.page || other.top != bestRow) continue;
    int distance = std::abs(other.left - box.left);
    // Distance is between left edges: from column 20, fields at 15 and 25 tie at 5 and the one at
    // 25 wins.
    if (distance < bestDistance || (distance == bestDistance && other.left > bestColumn)) {
      best = f;
      bestDistance = distance;
      bestColumn = other.left;
    }
  }
  return best;
}

int firstOnPage(const FieldTable& fields, int page, bool last) {
  int found = 0;
  for (int f = 1; f <= fields.fieldCount(); ++f)
    if (fields[f].page == page && (last || found == 0)) found = f;
  return found;
}

// The first field of a later page, or the last field of an earlier one.
int otherPage(const FieldTable& fields, int page, int step) {
  // Pages without fields yield 0 and are passed over, up to the limits of 1 and 4.
  for (int p = page + step; p >= 1 && p <= 4; p += step)
    if (int f = firstOnPage(fields, p, step < 0)) return f;
  return 0;
}

}  // namespace

// move is left untouched when the key is no move.
bool fieldMoveOf(const std::string& key, FieldMove& move) {
  static const struct {
    const std::string& key;
    FieldMove move;
  } kMoves[] = {{key::Enter, FieldMove::Enter}, {key::Right, FieldMove::Right},   {key::Left, FieldMove::Left},
                {key::Up, FieldMove::Up},       {key::Down, FieldMove::Down},     {key::Home, FieldMove::Home},
                {key::End, FieldMove::End},     {key::PgDn, FieldMove::PageDown}, {key::PgUp, FieldMove::PageUp},
                {key::Tab, FieldMove::Tab},     {key::ShiftTab, FieldMove::Tab}};
  for (const auto& m : kMoves)
    if (key == m.key) {
      move = m.move;
      return true;
    }
  return false;
}

MoveResult moveField(const FieldTable& fields, int current, FieldMove move, int gotoTarget) {
  const int n = fields.fieldCount();
  if (n < 1) return {0, 1};
  current = std::clamp(current, 1, n);
  Box box = boxOf(fields, current);
  // Without a neighbour the next field number is taken, and the last field stays where it is.
  auto next = [&](int f) { return MoveResult{f ? f : std::min(current + 1, n), 1}; };
  switch (move) {
    case FieldMove::Enter:
      // A GOTO target outside 1..n is ignored and Enter then acts as Right. From field 5 a target
      // of 2 gives field 2 with direction -1.
      if (gotoTarget >= 1 && gotoTarget <= n) return {gotoTarget, gotoTarget < current ? -1 : 1};
      [[fallthrough]];
    case FieldMove::Right: return next(current < n ? rightNeighbour(fields, current, box) : 0);
    case FieldMove::Left: {
      int f = leftNeighbour(fields, current, box);
      return {f ? f : std::max(current - 1, 1), -1};
    }
    case FieldMove::Up: {
      if (current == 1) return {1, 1};
      int f = verticalNeighbour(fields, current, box, -1);
      if (!f) f = otherPage(fields, box.page, -1);
      return {f ? f : current, -1};
    }
    case FieldMove::Down: {
      int f = verticalNeighbour(fields, current, box, 1);
      if (!f) f = otherPage(fields, box.page, 1);
      return {f ? f : current, 1};
    }
    case FieldMove::Home: return {firstOnPage(fields, box.page, false), 1};
    // The direction points back into the page, so a last field that cannot be entered gives way to
    // an earlier one.
    case FieldMove::End: return {firstOnPage(fields, box.page, true), -1};
    case FieldMove::PageDown: {
      int f = otherPage(fields, box.page, 1);
      return {f ? f : current, 1};
    }
    case FieldMove::PageUp: {
      int f = otherPage(fields, box.page, -1);
      return {f ? f : current, -1};
    }
    // Goes by field number, not by position on the screen.
    case FieldMove::Tab: return {std::max(current - 1, 1), -1};
  }
  return {current, 1};
}

int enterableField(const FieldTable& fields, int field, int direction) {
  const int n = fields.fieldCount();
  if (n < 1) return 0;
  int step = direction < 0 ? -1 : 1;
  // The second pass starts at field again and runs the other way: with 5 fields, field 4 and
  // direction 1, the order is 4, 5, then 4, 3, 2, 1.
  for (int turn = 0; turn < 2; ++turn, step = -step)
    for (int f = std::clamp(field, 1, n); f >= 1 && f <= n; f += step)
      if (fields[f].enterable) return f;
  return 0;
}

}  // namespace kl
