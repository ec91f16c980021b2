/*
 * Turns a form definition into the bytes of its file, and reads such bytes back by running
 * readDefinitionFile over a file in memory. Field records keep their raw bytes, so the parts
 * without a member of their own survive a rewrite; the small accessors reach those parts by
 * offset.
 */
#include "tools/kldesign/definition_writer.h"

#include "platform/bytes.h"
#include "tools/kldesign/memory_file.h"

namespace kl::design {

namespace {

std::string recordBase(const FieldDefRecord& r) {
  std::string b = r.bytes;
  // A record made from nothing has no bytes yet and becomes all zeros, so every offset used below
  // exists.
  b.resize(FieldDefRecord::kSize, '\0');
  return b;
}

void setBytes(FieldDefRecord& r, size_t offset, std::string_view bytes) {
  r.bytes = recordBase(r);
  r.bytes.replace(offset, bytes.size(), bytes);
}

}  // namespace

int reservedOf(const FieldDefRecord& r) { return getInteger(recordBase(r), 8); }
std::string designerOf(const FieldDefRecord& r) { return recordBase(r).substr(67, 3); }
int tagOf(const FieldDefRecord& r) { return getInteger(recordBase(r), 104); }
void setReserved(FieldDefRecord& r, int value) { setBytes(r, 8, integerBytes(value)); }
void setDesigner(FieldDefRecord& r, std::string_view text) { setBytes(r, 67, padText(text, 3)); }
void setTag(FieldDefRecord& r, int value) { setBytes(r, 104, integerBytes(value)); }

std::string textLine(std::string_view text) { return std::string(text) + "\r\n"; }

std::string fieldRecordBytes(const FieldDefRecord& r) {
  // The members are written over the raw bytes, which leaves 8 to 9, 67 to 69 and those from 104
  // on as they were.
  std::string b = recordBase(r);
  b.replace(0, 2, integerBytes(r.row));
  b.replace(2, 2, integerBytes(r.column));
  b.replace(4, 2, integerBytes(r.displayWidth));
  b.replace(6, 2, integerBytes(r.length));
  b.replace(10, 20, padText(r.name, 20));
  b.replace(30, 3, padText(r.mandatory, 3));
  b.replace(33, 3, padText(r.unique, 3));
  b.replace(36, 14, padText(r.typeName, 14));
  b.replace(50, 3, padText(r.entryFlag, 3));
  b.replace(53, 9, padText(r.displayStyle, 9));
  b.replace(62, 2, padText(r.decimals, 2));
  b.replace(64, 3, padText(r.indexed, 3));
  b.replace(70, 2, integerBytes(r.extraLines));
  b.replace(72, 20, padText(r.editMask, 20));
  b.replace(92, 12, padText(r.choiceFile, 12));
  return b;
}

std::string encodeDefinition(const DefinitionFile& d, double sequence) {
  std::string out;
  for (const std::string& line : d.screenLines) out += textLine(line);
  out += integerBytes(d.layoutMarker);
  if (d.layoutMarker == kLayoutMarkerWithStatusLine) out += textLine(d.statusLine);
  out += integerBytes(static_cast<int>(d.fields.size()));
  for (const FieldDefRecord& f : d.fields) out += fieldRecordBytes(f);
  for (const auto& block : d.lineBlocks) {
    // Each block gets exactly one line per field: a short block is filled up with empty lines and
    // a longer one is cut, so the lines stay in step with the fields.
    for (size_t i = 0; i < d.fields.size(); ++i) out += textLine(i < block.size() ? block[i] : "");
  }
  out += integerBytes(static_cast<int>(d.colourMarks.size()));
  for (const ColourMark& m : d.colourMarks) out += m.toBytes();
  out += integerBytes(d.recordLength);
  out += padText(d.title, 20);
  out += padText(d.options, 4);
  out += doubleBytes(sequence);
  return out;
}

StoredDefinition readDefinitionBytes(std::string bytes) {
  StoredDefinition s;
  // The sequence number is the last 8 bytes, and must be taken before the move below empties the
  // string. Shorter input gives 0.
  s.sequence = bytes.size() >= 8 ? getDouble(bytes, bytes.size() - 8) : 0;
  MemoryFile file(std::move(bytes));
  s.definition = readDefinitionFile(file);
  return s;
}

}  // namespace kl::design
