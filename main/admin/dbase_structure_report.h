#pragma once
// The dBASE structure report TEMP.R: a dBASE file's fields listed as the form fields that
// would take them, so that a matching form can be designed.
#include <string>
#include <string_view>
#include <vector>

#include "main/admin/dbase_file.h"

namespace kl {

inline constexpr std::string_view kStructureReportFile = "TEMP.R";

// The report's lines. texts: the report message block (25538), lines 1.. at [0].
std::vector<std::string> dbaseStructureLines(const DbaseHeader& header, std::string_view fileName,
                                             const std::vector<std::string>& texts);

// The lines written to TEMP.R in the data directory (an earlier one deleted first), each
// ended by CR LF.
void writeStructureReport(FileSystem& files, const std::vector<std::string>& lines);

}  // namespace kl
