/*
 * Turns a procedure file into its in-memory form and back. Both directions use the same order:
 * counted statement lines, an optional layout of counted lines and 73-byte placements, then the
 * trailer. No flag marks the layout; the reader infers it from bytes left before the trailer, so
 * writer and reader must change together.
 */
#include "main/procedures/procedure_file.h"

#include "platform/bytes.h"
#include "platform/read_line.h"

namespace kl {

namespace {

std::string textLine(std::string_view text) { return std::string(text) + "\r\n"; }

}  // namespace

std::string PlacementRecord::toBytes() const {
  // The widths must add up to kPlacementSize: five integers (10), 40, 2, 2, 2, 3 and 14 make 73,
  // at the offsets fromBytes() reads.
  return integerBytes(line) + integerBytes(column) + integerBytes(displayWidth) + integerBytes(dataWidth) +
         integerBytes(height) + padText(name, 40) + integerBytes(unused) + padText(decimals, 2) +
         integerBytes(declaredIndex) + padText(trim, 3) + padText(typeName, 14);
}

PlacementRecord PlacementRecord::fromBytes(std::string_view bytes) {
  // Padding short input to 73 bytes keeps each substr() below within range.
  std::string b = padText(bytes, kPlacementSize);
  PlacementRecord p;
  p.line = getInteger(b, 0);
  p.column = getInteger(b, 2);
  p.displayWidth = getInteger(b, 4);
  p.dataWidth = getInteger(b, 6);
  p.height = getInteger(b, 8);
  p.name = b.substr(10, 40);
  p.unused = getInteger(b, 50);
  p.decimals = b.substr(52, 2);
  p.declaredIndex = getInteger(b, 54);
  p.trim = b.substr(56, 3);
  p.typeName = b.substr(59, 14);
  return p;
}

std::string procedureFileBytes(const ProcedureFile& p) {
  std::string out = integerBytes(static_cast<int>(p.statements.size()));
  for (const std::string& s : p.statements) out += textLine(s);
  if (p.hasLayout) {
    out += integerBytes(static_cast<int>(p.layoutLines.size()));
    for (const std::string& l : p.layoutLines) out += textLine(l);
    out += integerBytes(static_cast<int>(p.placements.size()));
    for (const PlacementRecord& r : p.placements) out += r.toBytes();
  }
  out += integerBytes(p.destination);
  out += padText(p.title, 20);
  return out;
}

ProcedureFile readProcedureFile(File& file) {
  ProcedureFile p;
  ProcedureTrailer trailer = readProcedureTrailer(file);
  p.destination = trailer.destination;
  p.title = trailer.title;
  uint64_t size = file.size();
  p.damaged = size < kProcedureTrailerSize;
  if (p.damaged) return p;
  uint64_t end = size - kProcedureTrailerSize;
  // The trailer was read first, so reading starts over at byte 0.
  file.seek(0);
  auto count = [&] {
    // With fewer than two bytes before the trailer the count is 0; a negative count marks damage
    // and makes the loops read nothing.
    int n = file.position() + 2 <= end ? static_cast<int>(getInteger(file.read(2), 0)) : 0;
    p.damaged = p.damaged || n < 0;
    return n;
  };
  auto lines = [&](std::vector<std::string>& into) {
    int n = count();
    for (int i = 0; i < n && file.position() < end; ++i) into.push_back(readLine(file));
    // The last line read may run into the trailer, which the position test catches.
    p.damaged = p.damaged || static_cast<int>(into.size()) < n || file.position() > end;
  };
  lines(p.statements);
  if (file.position() >= end) return p;
  // More than the trailer remains: the layout part.
  p.hasLayout = true;
  lines(p.layoutLines);
  int k = count();
  // Takes whole placements only: a count of 3 with 146 bytes left yields 2 and sets damaged.
  for (int i = 0; i < k && file.position() + kPlacementSize <= end; ++i) {
    p.placements.push_back(PlacementRecord::fromBytes(file.read(kPlacementSize)));
  }
  p.damaged = p.damaged || static_cast<int>(p.placements.size()) < k || file.position() != end;
  return p;
}

}  // namespace kl
