/*
 * Prints an index by walking it. The key length is settled first because the index cannot be
 * opened without it; then a cursor moves through the entries, and record numbers under the same
 * key are gathered on one line. At the end the number of entries delivered is checked against the
 * header's count. Without a key length the file goes to dumpOtherFile instead, and on damage the
 * lines already finished stay in the text.
 */
#include "tools/kldesign/dump_index.h"

#include <cstdio>

#include "main/storage/definition_file.h"
#include "main/storage/index_cursor.h"
#include "main/storage/index_file.h"
#include "platform/bytes.h"
#include "tools/kldesign/dump_files.h"
#include "tools/kldesign/dump_forms.h"
#include "tools/kldesign/field_types.h"
#include "tools/kldesign/record_cells.h"

namespace kl::design {

namespace {

// A length of 0 means that none was found. Without a type, keyText judges the key by its bytes.
struct KeyFormat {
  int length = 0;
  bool known = false;  // read from the form's definition
  std::optional<FieldType> type;
  std::string field;
};

// The key length from the definition of the form; without one, from the file's size and
// its node count (the file then holds lastNode + 1 nodes of 17 (k + 9) + 5 bytes).
KeyFormat keyFormat(FileSystem& files, const std::string& name) {
  KeyFormat k;
  std::string base = name.substr(0, name.find('.'));
  // The extension is the field's number, counted from 1: 003 gives 3. An extension that is no
  // number gives 0, which fails the range test below and leads to the estimate from the file's
  // size.
  int number = std::atoi(name.substr(name.find('.') + 1).c_str());
  std::string definition = definitionFileOf(base);
  if (files.exists(definition)) {
    DefinitionFile d = readDefinitionFile(*files.open(definition, OpenMode::Read));
    if (number >= 1 && number <= static_cast<int>(d.fields.size())) {
      const FieldDefRecord& f = d.fields[number - 1];
      k.length = f.length;
      k.known = true;
      k.type = fieldTypeNamed(f.typeName);
      k.field = trim(f.name);
      return k;
    }
  }
  std::string header = files.open(name, OpenMode::Read)->readAt(0, 4);
  uint64_t size = files.fileSize(name).value_or(0);
  int64_t nodes = int64_t(getLong(header, 0)) + 1;
  // The size test comes before the subtraction, which is unsigned and would wrap round for a
  // shorter file.
  if (nodes > 0 && size > 99 && (size - 99) % nodes == 0) {
    int64_t nodeSize = int64_t(size - 99) / nodes;
    // A last node of 3 and a size of 2091 give 4 nodes of 498 bytes; 493 / 17 is 29, so the key
    // length is 20. A size that does not fit the formula leaves the length at 0.
    if ((nodeSize - 5) % 17 == 0 && (nodeSize - 5) / 17 > 9) k.length = static_cast<int>((nodeSize - 5) / 17 - 9);
  }
  return k;
}

std::string keyText(std::string_view key, const KeyFormat& k) {
  FieldType type = k.type.value_or(FieldType::Text);
  bool number = k.type ? isNumberClass(type) : false;
  if (!k.type && key.size() == 8) {
    // An eight-byte key of unknown type counts as a number as soon as one byte is outside
    // printable ASCII; eight printable characters stay text.
    for (char c : key) number = number || static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126;
  }
  if (number && key.size() == 8) {
    CellFormat f{k.type ? type : FieldType::FloatingPoint, 8, 8, 2};
    std::string cell = cellText(key, f, false);
    return cell.empty() ? "(blank)" : cell;
  }
  return "\"" + escapeCellText(trimRight(key)) + "\"";
}

}  // namespace

std::string dumpIndex(FileSystem& files, const std::string& name) {
  KeyFormat k = keyFormat(files, name);
  if (k.length <= 0) return "# " + name + ": the key length of this index is unknown\n" + dumpOtherFile(files, name);
  std::string out;
  try {
    IndexFile index(files, name, k.length, false);
    const IndexHeader& h = index.header();
    out += "# " + name + ": index" + (k.known ? " of field " + k.field : "") + ", key length " +
           std::to_string(k.length) + (k.known ? "" : " (from the file's size)") + "\n";
    out += "last node " + std::to_string(h.lastNode) + ", live entries " + std::to_string(h.liveEntries) +
           ", deleted entries " + std::to_string(h.deletedEntries) + "\n";
    IndexCursor cursor;
    placeAtStart(index, cursor);
    std::string lastKey;
    std::string line;
    int64_t delivered = 0;
    bool first = true;
    // A result of 0 ends the walk. Negative results are passed over and not counted as delivered.
    while (int32_t record = moveCursor(index, cursor, true, WalkMode::Every, first)) {
      first = false;
      if (record < 0) continue;
      std::string key(keyAtCursor(index, cursor));
      // The line is empty only before the first entry, so a first key that is itself empty is not
      // mistaken for a repeat of lastKey.
      if (!line.empty() && key == lastKey) {
        line += ", " + std::to_string(record);
      } else {
        if (!line.empty()) out += line + "\n";
        line = keyText(key, k) + " : " + std::to_string(record);
        lastKey = key;
      }
      ++delivered;
    }
    // The loop writes a line only when the key changes, so the last one is still waiting here.
    if (!line.empty()) out += line + "\n";
    if (delivered != h.liveEntries) {
      out += "# the walk delivered " + std::to_string(delivered) + " entries but the header counts " +
             std::to_string(h.liveEntries) + " live ones: pack the form to rebuild its indexes\n";
    }
  } catch (const IndexDamaged&) {
    out +=
        "# the index is damaged (a node points past the end of the file, or in a circle): pack the form to "
        "rebuild its indexes\n";
  }
  return out;
}

}  // namespace kl::design
