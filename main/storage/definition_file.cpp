/*
 * Decodes a form definition in one forward pass. Each item starts where the previous one ended, so
 * the order of the reads is the file layout and must not change. The field count read on the way
 * also sets how many lines each of the four line blocks has.
 */
#include "main/storage/definition_file.h"

#include "main/storage/fixed_text.h"
#include "platform/bytes.h"
#include "platform/read_line.h"

namespace kl {

// Offsets 8 to 9, 67 to 69 and 104 to 105 are not decoded into members. They remain available
// through bytes.
FieldDefRecord FieldDefRecord::fromBytes(std::string_view b) {
  FieldDefRecord r;
  r.row = getInteger(b, 0);
  r.column = getInteger(b, 2);
  r.displayWidth = getInteger(b, 4);
  r.length = getInteger(b, 6);
  r.name = fixedText(b, 10, 20);
  r.mandatory = fixedText(b, 30, 3);
  r.unique = fixedText(b, 33, 3);
  r.typeName = fixedText(b, 36, 14);
  r.entryFlag = fixedText(b, 50, 3);
  r.displayStyle = fixedText(b, 53, 9);
  r.decimals = fixedText(b, 62, 2);
  r.indexed = fixedText(b, 64, 3);
  r.extraLines = getInteger(b, 70);
  r.editMask = fixedText(b, 72, 20);
  r.choiceFile = fixedText(b, 92, 12);
  // The caller passes a view that runs on into the following records, so it is cut to one record
  // here.
  r.bytes = std::string(b.substr(0, kSize));
  return r;
}

std::string ColourMark::toBytes() const {
  return integerBytes(row) + integerBytes(column) + integerBytes(page) + integerBytes(attribute) + integerBytes(kind);
}

ColourMark ColourMark::fromBytes(std::string_view b) {
  return ColourMark{getInteger(b, 0), getInteger(b, 2), getInteger(b, 4), getInteger(b, 6), getInteger(b, 8)};
}

namespace {

int readCount(File& file) {
  int n = getInteger(file.read(2), 0);
  return n < 0 ? 0 : n;
}

}  // namespace

DefinitionFile readDefinitionFile(File& file) {
  DefinitionFile d;
  for (auto& line : d.screenLines) line = readLine(file);
  d.layoutMarker = getInteger(file.read(2), 0);
  d.hasStatusLine = d.layoutMarker == kLayoutMarkerWithStatusLine;
  if (d.hasStatusLine) d.statusLine = readLine(file);

  // A count larger than the file can hold is damage: only the records that begin inside
  // the file become fields (the last one possibly cut short and read as blanks).
  int n = readCount(file);
  uint64_t start = file.position();
  uint64_t left = file.size() > start ? file.size() - start : 0;
  // Rounds up so that a cut record counts: 250 bytes left give (250 + 105) / 106 = 3, two whole
  // records and one of 38 bytes.
  uint64_t present = (left + FieldDefRecord::kSize - 1) / FieldDefRecord::kSize;
  if (uint64_t(n) > present) n = static_cast<int>(present);
  std::string records = file.readAt(start, size_t(n) * FieldDefRecord::kSize);
  // Sets the position for the sequential reads that follow, behind the records just fetched by
  // offset.
  file.seek(start + uint64_t(n) * FieldDefRecord::kSize);
  d.fields.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    d.fields.push_back(FieldDefRecord::fromBytes(std::string_view(records).substr(size_t(i) * FieldDefRecord::kSize)));

  for (auto& block : d.lineBlocks) {
    block.reserve(static_cast<size_t>(n));
    // Lines missing at the end of the file become empty strings, so each block keeps n entries and
    // index i matches fields[i].
    for (int i = 0; i < n; ++i) block.push_back(file.atEnd() ? std::string() : readLine(file));
  }

  int m = readCount(file);
  uint64_t marksStart = file.position();
  for (int i = 0; i < m && !file.atEnd(); ++i)
    d.colourMarks.push_back(ColourMark::fromBytes(file.read(ColourMark::kSize)));
  // Skips the space of all m marks, even where the loop stopped early. A count too large for the
  // file therefore leaves the items below without data.
  file.seek(marksStart + uint64_t(m) * ColourMark::kSize);

  d.recordLength = getInteger(file.read(2), 0);
  d.title = fixedText(file.read(20), 0, 20);
  d.options = fixedText(file.read(4), 0, 4);
  // The 8 bytes of the sequence counter must still fit behind the options.
  d.complete = file.position() + 8 <= file.size();
  return d;
}

}  // namespace kl
