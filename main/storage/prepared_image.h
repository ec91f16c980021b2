#pragma once
// The prepared form image <base>.PPR: a form as a screen prepared it (field table, formulas
// in internal form with their reads lists, GOTO entries, field lists, look-ups), so that
// the next opening skips the preparation. Written sequentially from byte 0:
//
//   OFFSET / SIZE   MEANING
//   0 / 222         form state block (12: status line 80, 92: second help line 80,
//                   172: DOUBLE sequence counter, 180: INTEGER unique field, 182: INTEGER
//                   relationship count r, 186: the options C A B D, 190: the title 20,
//                   210: LONG record count, 214: LONG record length)
//   then            88 screen lines; INTEGER n; n x (94-byte descriptor, display template,
//                   choice texts, name, help text); counted formulas (line, reads line,
//                   INTEGER owner); counted GOTO entries (CHAR20 name, INTEGER source,
//                   INTEGER target); counted load-time and save-time lists (INTEGERs);
//                   counted user-entry formulas, mandatory formulas, mandatory messages
//                   (lines); counted 10-byte colour marks; r look-up relationships; the
//                   disable text; INTEGER auto-dial, start and cursor fields
//   last 8          DOUBLE sequence counter, as the definition's last 8 bytes
//
// Lines end in CR LF; a counted list is an INTEGER count and its elements. The image is a
// cache of the definition: it is used only while it matches the definition (not older
// than it, the same record length and the same fields at the same places), so a form
// rebuilt by the designer is never shown or written in an old layout.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "main/storage/form_definition.h"

namespace kl {

struct ImageFormula {
  std::string text;   // internal form
  std::string reads;  // ":owner:f1:"
  int owner = 0;
};

struct ImageGoto {
  std::string name;
  int source = 0;
  int target = 0;
};

// One relationship of the look-ups; the field list is packed into one line.
struct ImageRelationship {
  int ownerKeyField = 0;
  int keyLength = 0;
  int32_t recordLength = 0;
  int32_t keyOffset = 0;
  char keyClass = 'T';
  std::string name;
  std::string secondaryBase;
  std::string lookedUpFields;  // packed by the screen that prepared the form
  std::string keyIndex;
};

struct PreparedImage {
  FormDefinition form;                 // fields 1..n with names, choices; pages, options, marks
  std::vector<std::string> helpTexts;  // per field
  std::vector<ImageFormula> formulas;  // derived, then mandatory
  int derivedCount = 0;
  std::vector<ImageGoto> gotos;
  std::vector<int> loadTimeFields;
  std::vector<int> saveTimeFields;
  std::vector<ImageRelationship> relationships;
  std::string disableText;
  int autoDialField = 0;
  int startField = 0;
  int cursorField = 0;
};

void writePreparedImage(FileSystem& files, const PreparedImage& image);

// The image of the form, when there is one that matches its definition; a damaged image
// is treated as none. The field table gets the system entries of the purpose (the three
// of a form opened for its records, or the input screen's two); the colours are taken
// afresh from the settings, and the record count from the data file.
enum class ImagePurpose { EntryScreen, InputScreen };
std::optional<PreparedImage> readPreparedImage(FileSystem& files, std::string_view base, ImagePurpose purpose,
                                               const FormLoadSettings& settings);

}  // namespace kl
