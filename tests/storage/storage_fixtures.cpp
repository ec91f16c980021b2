/*
 * Builds the bytes of definition, choice list and message files in memory. Bytes appends each
 * value to one string and returns itself, so a chain of calls reads as the file's layout in order.
 * Moving or dropping a call shifts everything after it.
 */
#include "tests/storage/storage_fixtures.h"

#include <stdexcept>

#include "platform/bytes.h"

namespace kl::testing {

Bytes& Bytes::integer(int value) { return raw(integerBytes(value)); }
Bytes& Bytes::longInteger(int32_t value) { return raw(longBytes(value)); }
Bytes& Bytes::number(double value) { return raw(doubleBytes(value)); }
Bytes& Bytes::text(std::string_view text, size_t width) { return raw(padText(text, width)); }
Bytes& Bytes::line(std::string_view text) {
  raw(text);
  return raw("\r\n");
}
Bytes& Bytes::raw(std::string_view bytes) {
  bytes_ += bytes;
  return *this;
}

std::string fieldRecordBytes(const FieldSpec& f) {
  return Bytes()
      .integer(f.row)
      .integer(f.column)
      .integer(f.width)
      .integer(f.length)
      .integer(0)
      .text(f.name, 20)
      .text(f.mandatory, 3)
      .text(f.unique, 3)
      .text(f.type, 14)
      .text(f.entry, 3)
      .text(f.style, 9)
      .text(f.decimals, 2)
      .text(f.indexed, 3)
      .text("", 3)
      .integer(f.extraLines)
      .text(f.mask, 20)
      .text(f.choiceFile, 12)
      .integer(0);
}

std::string DefinitionSpec::bytes() const {
  Bytes b;
  // A row without text still gives its CR LF, so the layout marker always follows kScreenLines
  // line ends.
  for (int row = 1; row <= kScreenLines; ++row) b.line(screen.count(row) ? screen.at(row) : "");
  b.integer(layoutMarker);
  if (layoutMarker == kLayoutMarkerWithStatusLine) b.line(statusLine);
  b.integer(static_cast<int>(fields.size()));
  // Fields of 20, 8 and 10 bytes give 3 + 38 = 41, unless recordLength overrides the sum.
  int length = 3;
  for (const FieldSpec& f : fields) {
    b.raw(fieldRecordBytes(f));
    length += f.length;
  }
  // Grouped by kind, not by field; an empty text still takes a line, which keeps the later ones in
  // step.
  for (const FieldSpec& f : fields) b.line(f.derivation);
  for (const FieldSpec& f : fields) b.line(f.userEntry);
  for (const FieldSpec& f : fields) b.line(f.mandatoryFormula);
  for (const FieldSpec& f : fields) b.line(f.mandatoryMessage);
  b.integer(static_cast<int>(marks.size()));
  for (const ColourMark& m : marks) b.raw(m.toBytes());
  b.integer(recordLength.value_or(length)).text(title, 20).text(options, 4).number(sequence);
  return b;
}

std::string choiceListBytes(const std::vector<std::string>& items, std::string_view title) {
  Bytes b;
  for (const std::string& item : items) b.line(item);
  return b.text(title, 20).integer(static_cast<int>(items.size()));
}

std::string messageFileBytes(const std::map<uint64_t, std::vector<std::string>>& blocks) {
  std::string file;
  for (const auto& [offset, lines] : blocks) {
    // The map yields offsets in ascending order. After "AB" at 0 (4 bytes with CR LF), a block at
    // 10 gets six dashes before it, and one at 3 throws.
    if (file.size() > offset) throw std::logic_error("message blocks overlap");
    file.resize(offset, '-');
    for (const std::string& line : lines) file += line + "\r\n";
  }
  return file;
}

}  // namespace kl::testing
