#pragma once
// The records of a form as the export writes them: live (or deleted) records in file
// order or in the order of a field's index, read through the storage code, and written as
// UTF-8 CSV or as a dBASE III table.
#include <string>
#include <vector>

#include "main/console/system_state.h"
#include "main/storage/form_storage.h"
#include "tools/kldesign/record_cells.h"

namespace kl::design {

struct ExportError {
  std::string message;
};

struct ExportTable {
  std::vector<std::string> names;  // field names, code page 437
  std::vector<CellFormat> formats;
  std::vector<std::vector<std::string>> records;  // stored bytes per field
};

// form: a title BASE.DIR lists or a base name; indexField: empty for file order. Throws
// ExportError for a form or field that is not there, or an index asked for deleted records.
ExportTable exportedRecords(FormStorage& storage, const std::string& form, const std::string& indexField, bool deleted);

// Lines end in CR LF; a value holding a comma, a quote or a line end is quoted.
std::string csvText(const ExportTable& table, const Settings& settings, bool header);

// Warnings name each text field cut to the 254 characters a dBASE field can hold, each
// renamed field, and each value a field type cannot carry.
std::string dbfTable(const ExportTable& table, const Settings& settings, std::vector<std::string>& warnings);

}  // namespace kl::design
