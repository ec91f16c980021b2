#pragma once
// The form definition file <base>.DEF as the designer writes it, read item by item.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace kl {

constexpr int kLayoutMarkerWithStatusLine = 204;
constexpr int kScreenLines = 88;  // four pages of 22 rows
constexpr int kPageRows = 22;

// One field as stored: 106 bytes.
struct FieldDefRecord {
  static constexpr size_t kSize = 106;

  int16_t row = 0;  // 1..88 over the four pages
  int16_t column = 0;
  int16_t displayWidth = 0;
  int16_t length = 0;
  std::string name;          // 20
  std::string mandatory;     // 3
  std::string unique;        // 3
  std::string typeName;      // 14
  std::string entryFlag;     // 3
  std::string displayStyle;  // 9
  std::string decimals;      // 2, decimal digits
  std::string indexed;       // 3
  int16_t extraLines = 0;
  std::string editMask;    // 20
  std::string choiceFile;  // 12
  std::string bytes;       // the record as read, for the attributes not interpreted here

  // Texts keep their full width; bytes past the end of a short record read as blanks
  // (texts) or zeros (numbers).
  static FieldDefRecord fromBytes(std::string_view bytes);
};

// A screen cell drawn in a colour of its own: 10 bytes.
struct ColourMark {
  static constexpr size_t kSize = 10;

  int16_t row = 0;
  int16_t column = 0;
  int16_t page = 0;
  int16_t attribute = 0;
  int16_t kind = 0;  // 1..3: take a colour of the terminal's configuration

  std::string toBytes() const;
  static ColourMark fromBytes(std::string_view bytes);
};

// Everything a definition file holds, in file order.
struct DefinitionFile {
  std::array<std::string, kScreenLines> screenLines;  // as read, not padded
  int layoutMarker = 0;
  bool hasStatusLine = false;
  std::string statusLine;
  std::vector<FieldDefRecord> fields;
  // Derivation lines, user-entry formulas, mandatory formulas, mandatory messages:
  // one line per field each.
  std::array<std::vector<std::string>, 4> lineBlocks;
  std::vector<ColourMark> colourMarks;
  int recordLength = 0;
  std::string title;      // 20
  std::string options;    // 4: options A, B, C, D
  bool complete = false;  // the file holds every item up to and with the sequence counter
};

// Reads a definition from byte 0. Counts are trusted as far as the file goes: a file
// shorter than they describe never reads out of bounds, what is missing reads as empty
// lines, blanks and zeros, a field count is cut to the records that begin inside the
// file, and a negative count is taken as 0. The sequence counter is not read here (it
// lives at the end of the file, see sequence_counter.h).
DefinitionFile readDefinitionFile(File& file);

}  // namespace kl
