#pragma once
// One entry of an open form's field table. The members up to `styleCode` are the fixed
// 94-byte layout that the prepared form image stores; the rest is kept beside it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kl {

// How a field's value is stored and compared: 'T' space-padded text, 'N' an 8-byte
// double (8 blanks when empty).
char keyClassOf(std::string_view typeName);

// The three values of `mandatorySetting`.
constexpr char kAlwaysMandatory = 'Y';
constexpr char kMandatoryByFormula = 'F';
constexpr char kNotMandatory = 'N';

struct FieldDescriptor {
  static constexpr size_t kSize = 94;

  char entryCode = ' ';
  std::string editMask = std::string(20, ' ');  // always 20 characters
  int16_t decimals = 0;
  char mandatorySetting = kNotMandatory;
  int16_t state = 0;
  int32_t offset = 0;  // of the value in the data record
  int16_t page = 0;
  int16_t extraLines = 0;
  std::string typeName;  // upper case, trailing blanks removed
  int16_t choiceCount = 0;
  char keyClass = 'T';
  char indexed = 'N';
  std::string indexFile;  // "<base>.<n>" for an indexed field, else empty
  // 1-based positions in the form's lists of non-empty lines; 0 = none.
  int16_t derivationLine = 0;
  int16_t userEntryFormula = 0;
  int16_t mandatoryFormula = 0;
  int16_t mandatoryMessage = 0;
  std::string reserved = std::string(8, '\0');  // bytes 72..79, carried unchanged
  int16_t screenRow = 0;
  int16_t screenColumn = 0;
  int16_t displayWidth = 0;
  int16_t length = 0;  // bytes in the data record; also the index key length
  int16_t enterable = 0;
  int16_t styleColour = 0;
  char hiddenDisplay = ' ';
  char styleCode = ' ';

  // Not part of the 94 bytes.
  std::string name;  // upper case, trailing blanks removed
  std::string choiceFile;
  std::vector<std::string> choiceItems;
  bool unique = false;

  bool isIndexed() const { return indexed == 'Y'; }
  bool isNumber() const { return keyClass == 'N'; }

  std::string toBytes() const;
  // Bytes past the end of a short buffer read as zeros (numbers) or blanks (texts).
  static FieldDescriptor fromBytes(std::string_view bytes);
};

}  // namespace kl
