#pragma once
// The initial records of a form source and the records section of a data file dump.
#include <string>
#include <vector>

#include "tools/kldesign/definition_writer.h"
#include "tools/kldesign/form_source.h"
#include "tools/kldesign/record_cells.h"

namespace kl::design {

CellFormat cellFormatOf(const FieldDefRecord& field);

// Rows of a "records" section: header = the text after "records" (column names).
std::vector<SourceRecord> parseRecordRows(const SourceFile& file, int headerLine, const std::string& header,
                                          const std::vector<SourceLine>& rows,
                                          const std::vector<FieldDefRecord>& fields);

// The "records" header line for all fields, and one row for one record's values.
std::string recordsHeader(const std::vector<FieldDefRecord>& fields);
std::string recordRow(const std::vector<FieldDefRecord>& fields, const std::vector<std::string>& values, bool deleted);

}  // namespace kl::design
