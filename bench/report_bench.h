#pragma once
// The report benchmark: one report line per record, the records in name order, written to
// a file on disk; through a procedure run (FOR ... IN ORDER with PRINT, output to disk)
// and through SQLite with printf, timed from the start of the run to the closed file.
#include <cstdint>
#include <string>

#include "bench/bench_data.h"

namespace kl::bench {

// The line of a record: the name in 20 columns, two blanks, the amount with two decimals
// and thousands separators right-aligned in 10, two blanks, the town; trailing blanks
// removed, CR LF after it.
inline constexpr const char* kReportLayout = "[NAME              ]  [AMOUNT  ]  [TOWN                        ]";

struct ReportTiming {
  int64_t lines = 0;
  double seconds = 0;
  std::string output;  // the report file's bytes, to check both against each other
};

// Builds the data (not timed), then times the report.
ReportTiming runReportOurs(const Dataset& data, const std::string& directory);
ReportTiming runReportSqlite(const Dataset& data, const std::string& directory);

// The town of record i.
std::string townOf(size_t i);

}  // namespace kl::bench
