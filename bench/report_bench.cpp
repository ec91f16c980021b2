// kl_report_bench [records] [directory]: one report line per record in name order, written
// to disk, by a procedure run and by SQLite with printf; prints lines per second for both,
// the ratio ours to SQLite, and whether the two reports agree byte for byte.
#include "bench/report_bench.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
  int records = argc > 1 ? std::max(10, std::atoi(argv[1])) : 100000;
  std::string base = argc > 2 ? argv[2] : std::filesystem::temp_directory_path().string();
  std::string directory = base + "/kl-report-bench-XXXXXX";
  if (!mkdtemp(directory.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  kl::bench::Dataset data = kl::bench::makeDataset(records, 1);
  kl::bench::ReportTiming ours = kl::bench::runReportOurs(data, directory);
  kl::bench::ReportTiming sqlite = kl::bench::runReportSqlite(data, directory);
  std::filesystem::remove_all(directory);

  std::printf("%d records in name order, one line each to a file on disk\n", records);
  std::printf("ours: a procedure (FOR ... IN ORDER, PRINT) run to disk; SQLite %s: one SELECT with printf\n\n",
              sqlite3_libversion());
  double a = ours.lines / ours.seconds, b = sqlite.lines / sqlite.seconds;
  std::printf("%-34s %12s %12s %9s\n", "report (lines per second)", "ours", "SQLite", "ratio");
  std::printf("%-34s %12.0f %12.0f %9.2f%s\n", "one print section per record", a, b, a / b,
              ours.output == sqlite.output ? "" : "  (the reports differ!)");
  if (ours.output == sqlite.output) return 0;
  size_t at = std::mismatch(ours.output.begin(), ours.output.end(), sqlite.output.begin(), sqlite.output.end()).first -
              ours.output.begin();
  size_t from = ours.output.rfind('\n', at == 0 ? 0 : at - 1);
  from = from == std::string::npos ? 0 : from + 1;
  std::printf("first difference, line %zu:\n  ours:   %s\n  SQLite: %s\n",
              static_cast<size_t>(std::count(ours.output.begin(), ours.output.begin() + from, '\n')) + 1,
              ours.output.substr(from, ours.output.find('\r', from) - from).c_str(),
              sqlite.output.substr(from, sqlite.output.find('\r', from) - from).c_str());
  return 2;
}
