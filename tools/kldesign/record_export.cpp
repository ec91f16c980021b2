/*
 * Collects the records of a form and writes them out as CSV text or as a DBF table.
 * exportedRecords fills an ExportTable with field names, formats and the stored values, in file
 * order or in the order of an index; csvText and dbfTable both start from that table and get each
 * value's text from exportedText. Names, formats and the values of a record run in parallel, so
 * one position means the same field in all three. What prevents an export is thrown as
 * ExportError, while what dbfTable has to change or leave out is added to the warnings.
 */
#include "tools/kldesign/record_export.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <set>

#include "main/storage/directory_files.h"
#include "main/storage/field_values.h"
#include "main/storage/form_definition.h"
#include "main/storage/form_files.h"
#include "platform/bytes.h"
#include "tools/kldesign/dbf_file.h"
#include "tools/kldesign/export_values.h"
#include "tools/kldesign/form_lookup.h"
#include "tools/kldesign/records_section.h"
#include "tools/kldesign/source_file.h"
#include "tools/kldesign/stored_records.h"

namespace kl::design {

namespace {

// The longest text column written; longer values are cut and reported.
constexpr int kDbfTextLimit = 254;
// The last date number isoDate is asked to show here. record_cells.cpp keeps its own constant of
// the same value, so the two must change together.
constexpr int kLastDateNumber = 36525;

std::string csvCell(const std::string& utf8) {
  // Only a comma, a quote or a line end makes quoting necessary. Quotes inside are doubled, so 5"
  // pipe becomes "5"" pipe".
  if (utf8.find_first_of(",\"\r\n") == std::string::npos) return utf8;
  std::string quoted = "\"";
  for (char c : utf8) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// Upper-case letters, digits and "_", at most 10, not starting with a digit, unique.
std::string dbfName(const std::string& name, std::set<std::string>& taken) {
  std::string n;
  // isalnum depends on the locale, so the second test keeps bytes from 128 up out of the name.
  for (char c : upperCase(name)) n += std::isalnum(static_cast<unsigned char>(c)) && uint8_t(c) < 128 ? c : '_';
  // "2nd phone" becomes "2ND_PHONE" and then "F2ND_PHONE".
  if (n.empty() || std::isdigit(static_cast<unsigned char>(n[0]))) n = "F" + n;
  n = n.substr(0, 10);
  // The insertion is also the test for uniqueness. On a clash the name is shortened until the
  // number fits into 10 characters: a second "CUSTOMER_N" becomes "CUSTOMER_2".
  for (int i = 2; !taken.insert(n).second; ++i) {
    std::string suffix = std::to_string(i);
    n = n.substr(0, std::min(n.size(), 10 - suffix.size())) + suffix;
  }
  return n;
}

// A number with exactly decimals places after the point.
std::string withDecimals(const std::string& plain, int decimals) {
  // Missing places are filled with zeros and extra ones cut without rounding: "12.5" with 3
  // decimals gives "12.500".
  size_t point = plain.find('.');
  std::string whole = plain.substr(0, point), fraction = point == std::string::npos ? "" : plain.substr(point + 1);
  fraction.resize(size_t(decimals), '0');
  return decimals ? whole + "." + fraction : whole;
}

// Text already as long as the width comes back unchanged.
std::string padLeft(const std::string& text, int width) {
  return std::string(size_t(std::max(0, width - int(text.size()))), ' ') + text;
}

}  // namespace

// An empty indexField means file order, for live or deleted records. With an index field, the
// order comes from its index and only live records can be asked for.
ExportTable exportedRecords(FormStorage& storage, const std::string& form, const std::string& indexField,
                            bool deleted) {
  FileSystem& files = storage.files;
  std::optional<NamedForm> named = namedForm(files, form);
  if (!named)
    throw ExportError{"no form \"" + form + "\" in BASE.DIR, and no " + definitionFileName("", upperCase(form))};
  const std::string& base = named->base;
  std::optional<FieldRecords> layout = FormDefinition::readFieldRecords(files, "", base);
  if (!layout || layout->recordLength <= 0) throw ExportError{definitionFileName("", base) + " cannot be read"};
  ExportTable table;
  for (const FieldDefRecord& f : layout->fields) {
    table.names.push_back(trimRight(f.name));
    table.formats.push_back(cellFormatOf(f));
  }
  StoredData data = readStoredRecords(files, layout->fields, layout->recordLength, dataFileName("", base));
  char wanted = deleted ? 'D' : 'L';
  if (indexField.empty()) {
    for (const StoredRecord& r : data.records)
      if (r.status == wanted) table.records.push_back(r.values);
    return table;
  }
  // Field names are compared without regard to case; the messages below use the name as the form
  // spells it.
  auto field = std::find_if(table.names.begin(), table.names.end(),
                            [&](const std::string& n) { return upperCase(n) == upperCase(indexField); });
  if (field == table.names.end()) throw ExportError{base + " has no field " + indexField};
  size_t f = size_t(field - table.names.begin());
  if (upperCase(trim(layout->fields[f].indexed)) != "YES") throw ExportError{"the field " + *field + " is not indexed"};
  if (deleted) throw ExportError{"an index holds live records only: export deleted records in file order"};
  // Index files are numbered by the position of the field, counted from 1, so the third field uses
  // number 3.
  std::string file = indexFileName(base, int(f) + 1);
  // The length of the field serves as the key length in each call on the index.
  int k = layout->fields[f].length;
  storage.indexes.rewindIndex(file, k);
  // The first call passes true and the later ones false; a result of 0 or less ends the walk.
  // Entries are record numbers from 1, so entry n is records[n - 1]. An entry beyond the data
  // read, or one whose record is not live, is passed over.
  for (int32_t n = storage.indexes.nextEntry(file, k, " ", true); n > 0;
       n = storage.indexes.nextEntry(file, k, " ", false))
    if (n <= int32_t(data.records.size()) && data.records[size_t(n - 1)].status == 'L')
      table.records.push_back(data.records[size_t(n - 1)].values);
  return table;
}

std::string csvText(const ExportTable& table, const Settings& settings, bool header) {
  std::string out;
  auto line = [&](const std::vector<std::string>& cells) {
    // The text is converted to UTF-8 before csvCell decides on quotes.
    for (size_t i = 0; i < cells.size(); ++i) out += (i ? "," : "") + csvCell(utf8Text(cells[i]));
    out += "\r\n";
  };
  if (header) line(table.names);
  for (const std::vector<std::string>& record : table.records) {
    std::vector<std::string> cells;
    for (size_t f = 0; f < record.size(); ++f)
      cells.push_back(trim(exportedText(record[f], table.formats[f], settings)));
    line(cells);
  }
  return out;
}

// Works one field at a time, because the width and decimals of a column depend on all its values;
// each finished column is then appended to the rows.
std::string dbfTable(const ExportTable& table, const Settings& settings, std::vector<std::string>& warnings) {
  std::vector<DbfField> fields;
  std::vector<std::vector<std::string>> rows(table.records.size());
  std::set<std::string> taken;
  for (size_t f = 0; f < table.names.size(); ++f) {
    const CellFormat& format = table.formats[f];
    DbfField field{dbfName(table.names[f], taken), 'C', 1, 0};
    if (field.name != table.names[f]) warnings.push_back("the field " + table.names[f] + " is named " + field.name);
    std::vector<std::string> texts;
    for (const auto& record : table.records) texts.push_back(exportedText(record[f], format, settings));
    if (format.type == FieldType::Date) {
      field.type = 'D';
      field.length = 8;
      for (size_t r = 0; r < texts.size(); ++r) {
        // A blank date has empty text and is set to 0, which lies outside the range and so yields
        // a blank without a warning.
        double d = texts[r].empty() ? 0 : getDouble(table.records[r][f], 0);
        bool shown = d == std::floor(d) && d >= 1 && d <= kLastDateNumber;
        if (!texts[r].empty() && !shown) warnings.push_back(table.names[f] + ": a date out of range is left blank");
        std::string iso = shown ? isoDate(int(d)) : "";
        // Removing the dashes turns "2024-03-05" into "20240305", the 8 characters of a date
        // column; a blank is 8 spaces.
        iso.erase(std::remove(iso.begin(), iso.end(), '-'), iso.end());
        texts[r] = iso.empty() ? std::string(8, ' ') : iso;
      }
    } else if (isNumberClass(format.type) && format.type != FieldType::Time) {
      // TIME is a number class too, but goes to the text branch below, where HH:MM:SS takes 8
      // characters.
      field.type = 'N';
      // A FIXED POINT field keeps its places; other numbers as many as their values show.
      if (format.type == FieldType::FixedPoint) field.decimals = std::max(0, format.decimals);
      for (const std::string& t : texts)
        if (size_t point = t.find('.'); point != std::string::npos)
          field.decimals = std::max(field.decimals, int(t.size() - point - 1));
      field.decimals = std::min(field.decimals, 15);
      // The decimals must be final before this loop, since they set the length of each text, and
      // the longest text must be known before the padding below. Blank values stay blank instead
      // of becoming zero.
      for (std::string& t : texts) {
        if (!t.empty()) t = withDecimals(t, field.decimals);
        field.length = std::max(field.length, int(t.size()));
      }
      for (std::string& t : texts) t = padLeft(t, field.length);
    } else {
      // At least 1, so that a field of length 0 still gets a column.
      field.length = std::clamp(format.type == FieldType::Time ? 8 : format.length, 1, kDbfTextLimit);
      size_t cut = 0;
      for (std::string& t : texts) {
        if (int(t.size()) > kDbfTextLimit) ++cut;
        // Cuts longer text and pads shorter text, so each value fills the column exactly.
        t = padText(t.substr(0, size_t(field.length)), size_t(field.length));
      }
      if (format.length > kDbfTextLimit)
        warnings.push_back("the text field " + table.names[f] + " (" + std::to_string(format.length) +
                           " characters) is cut to " + std::to_string(kDbfTextLimit) + "; " + std::to_string(cut) +
                           " values were longer");
    }
    fields.push_back(field);
    for (size_t r = 0; r < texts.size(); ++r) rows[r].push_back(texts[r]);
  }
  std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
  return dbfFileBytes(fields, rows, today.tm_year + 1900, today.tm_mon + 1, today.tm_mday);
}

}  // namespace kl::design
