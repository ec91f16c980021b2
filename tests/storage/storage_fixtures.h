#pragma once
// Builders for the files form storage reads, so each fixture says what it holds.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "main/storage/definition_file.h"

namespace kl::testing {

// Little-endian bytes in file order.
class Bytes {
 public:
  Bytes& integer(int value);
  Bytes& longInteger(int32_t value);
  Bytes& number(double value);
  Bytes& text(std::string_view text, size_t width);  // space padded or cut
  Bytes& line(std::string_view text);                // text + CR LF
  Bytes& raw(std::string_view bytes);
  const std::string& str() const { return bytes_; }
  operator std::string() const { return bytes_; }

 private:
  std::string bytes_;
};

struct FieldSpec {
  std::string name;
  std::string type = "TEXT";
  int row = 1;
  int column = 1;
  int width = 10;
  int length = 10;
  std::string indexed = "No";
  std::string entry = "Yes";
  std::string mandatory = "No";
  std::string unique = "No";
  std::string style = "Normal";
  std::string decimals = "";
  int extraLines = 0;
  std::string mask = "";
  std::string choiceFile = "";
  std::string derivation = "";
  std::string userEntry = "";
  std::string mandatoryFormula = "";
  std::string mandatoryMessage = "";
};

// The 106-byte field record of one field.
std::string fieldRecordBytes(const FieldSpec& field);

struct DefinitionSpec {
  std::map<int, std::string> screen;  // row 1..88 -> text; other rows empty
  int layoutMarker = kLayoutMarkerWithStatusLine;
  std::string statusLine = "";  // written when the marker is 204
  std::vector<FieldSpec> fields;
  std::vector<ColourMark> marks;
  std::optional<int> recordLength;  // default 3 + the field lengths
  std::string title = "Customers";
  std::string options = "YNYN";
  double sequence = 1;

  std::string bytes() const;
};

// k item lines, the title as CHAR20, and k as the last INTEGER.
std::string choiceListBytes(const std::vector<std::string>& items, std::string_view title);

// A message file with the given lines placed at their block offsets (the gaps filled
// with blank lines' worth of filler).
std::string messageFileBytes(const std::map<uint64_t, std::vector<std::string>>& blocks);

}  // namespace kl::testing
