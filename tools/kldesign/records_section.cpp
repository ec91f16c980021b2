/*
 * Turns the rows of a records section into stored field bytes and stored values back into rows.
 * Parsing first resolves the header into a list of field positions, then gives each row a full set
 * of blank values and overwrites those the header names. Writing joins the cells of all fields in
 * form order. Both directions describe a field through the same cell format, so a change there
 * affects reading and writing alike.
 */
#include "tools/kldesign/records_section.h"

#include <map>

#include "platform/bytes.h"

namespace kl::design {

// An unknown type name is treated as Text. A negative length becomes 0, because parseRecordRows
// builds a blank string of that length. Blank decimals come out of atoi as 0.
CellFormat cellFormatOf(const FieldDefRecord& field) {
  CellFormat f;
  f.type = fieldTypeNamed(field.typeName).value_or(FieldType::Text);
  f.length = field.length < 0 ? 0 : field.length;
  f.width = field.displayWidth;
  f.decimals = std::atoi(trim(field.decimals).c_str());
  return f;
}

std::vector<SourceRecord> parseRecordRows(const SourceFile& file, int headerLine, const std::string& header,
                                          const std::vector<SourceLine>& rows,
                                          const std::vector<FieldDefRecord>& fields) {
  std::map<std::string, size_t> byName;
  for (size_t f = 0; f < fields.size(); ++f) byName[upperCase(trim(fields[f].name))] = f;
  // Entry c is the index in fields of the row's cell c. Without a header the cells follow the
  // form's own field order.
  std::vector<size_t> columns;
  if (trim(header).empty()) {
    for (size_t f = 0; f < fields.size(); ++f) columns.push_back(f);
  } else {
    for (const std::string& cell : splitCells(header)) {
      auto it = byName.find(upperCase(trim(cell)));
      if (it == byName.end()) file.fail(headerLine, "the form has no field " + quoted(trim(cell)));
      for (size_t c : columns) {
        if (c == it->second) file.fail(headerLine, "field " + quoted(trim(cell)) + " is named twice");
      }
      columns.push_back(it->second);
    }
  }
  std::vector<SourceRecord> records;
  for (const SourceLine& row : rows) {
    SourceRecord r;
    r.line = row.number;
    std::string text = trimLeft(row.text);
    if (text.rfind(kDeletedRowMark, 0) == 0) {
      r.deleted = true;
      text = text.substr(kDeletedRowMark.size());
    }
    std::vector<std::string> cells = splitCells(text);
    if (cells.size() != columns.size()) {
      file.fail(row.number, "this record has " + std::to_string(cells.size()) + " values; the records section names " +
                                std::to_string(columns.size()) + " fields");
    }
    // Fields the header leaves out still need a value, so the record is blank throughout before
    // any cell is stored.
    for (const FieldDefRecord& f : fields) {
      CellFormat format = cellFormatOf(f);
      r.values.push_back(isNumberClass(format.type) ? std::string(kBlankNumber) : std::string(format.length, ' '));
    }
    for (size_t c = 0; c < columns.size(); ++c) {
      const FieldDefRecord& f = fields[columns[c]];
      std::string error;
      std::string stored = storedValue(cells[c], cellFormatOf(f), error);
      if (!error.empty()) file.fail(row.number, "field " + quoted(trim(f.name)) + ": " + error);
      r.values[columns[c]] = stored;
    }
    records.push_back(std::move(r));
  }
  return records;
}

std::string recordsHeader(const std::vector<FieldDefRecord>& fields) {
  std::string line = "records";
  for (size_t f = 0; f < fields.size(); ++f) line += (f ? " | " : " ") + trim(fields[f].name);
  return line;
}

std::string recordRow(const std::vector<FieldDefRecord>& fields, const std::vector<std::string>& values, bool deleted) {
  std::string line;
  for (size_t f = 0; f < fields.size(); ++f) {
    // The flag is set only for a cell that begins its line; in a deleted row the mark stands
    // before it.
    std::string cell = cellText(f < values.size() ? values[f] : "", cellFormatOf(fields[f]), f == 0 && !deleted);
    line += (f ? " | " : "") + cell;
  }
  if (line.empty()) line = "\"\"";  // a row of one blank value is not a blank line
  return trimRight(std::string(deleted ? std::string(kDeletedRowMark) + " " : "") + line);
}

}  // namespace kl::design
