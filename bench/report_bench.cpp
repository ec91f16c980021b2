// kl_report_bench [records] [directory]: one report line per record in name order, written
// to disk, by a procedure run and by SQLite with printf; prints lines per second for both,
// the ratio ours to SQLite, and whether the two reports agree byte for byte. Five rounds,
// the two taking turns to go first, each in fresh files; it prints the median, so that a
// round disturbed by other work on the machine does not decide.
#include "bench/report_bench.h"

#include <sqlite3.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>

namespace {

constexpr int kRounds = 5;

double medianRate(std::array<kl::bench::ReportTiming, kRounds>& rounds) {
  std::array<double, kRounds> rates;
  for (size_t i = 0; i < rates.size(); ++i) rates[i] = rounds[i].lines / rounds[i].seconds;
  std::sort(rates.begin(), rates.end());
  return rates[kRounds / 2];
}

// Where two reports part: the line number and both lines.
void showDifference(const std::string& ours, const std::string& sqlite) {
  size_t at = std::mismatch(ours.begin(), ours.end(), sqlite.begin(), sqlite.end()).first - ours.begin();
  size_t from = ours.rfind('\n', at == 0 ? 0 : at - 1);
  from = from == std::string::npos ? 0 : from + 1;
  auto lineAt = [from](const std::string& text) { return text.substr(from, text.find('\r', from) - from); };
  std::printf("first difference, line %zu:\n  ours:   %s\n  SQLite: %s\n",
              static_cast<size_t>(std::count(ours.begin(), ours.begin() + static_cast<std::ptrdiff_t>(from), '\n')) + 1,
              lineAt(ours).c_str(), lineAt(sqlite).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  int records = argc > 1 ? std::max(10, std::atoi(argv[1])) : 100000;
  std::string base = argc > 2 ? argv[2] : std::filesystem::temp_directory_path().string();
  kl::bench::Dataset data = kl::bench::makeDataset(records, 1);
  std::array<kl::bench::ReportTiming, kRounds> ours, sqlite;
  kl::bench::alternateRounds(
      kRounds, base,
      [&](int round, const std::string& dir) { ours[size_t(round)] = kl::bench::runReportOurs(data, dir); },
      [&](int round, const std::string& dir) { sqlite[size_t(round)] = kl::bench::runReportSqlite(data, dir); });

  std::printf("%d records in name order, one line each to a file on disk; the median of %d rounds\n", records, kRounds);
  std::printf("ours: a procedure (FOR ... IN ORDER, PRINT) run to disk; SQLite %s: one SELECT with printf\n\n",
              sqlite3_libversion());
  double a = medianRate(ours), b = medianRate(sqlite);
  bool agree = ours[0].output == sqlite[0].output;
  std::printf("%-34s %12s %12s %9s\n", "report (lines per second)", "ours", "SQLite", "ratio");
  std::printf("%-34s %12.0f %12.0f %9.2f%s\n", "one print section per record", a, b, a / b,
              agree ? "" : "  (the reports differ!)");
  if (agree) return 0;
  showDifference(ours[0].output, sqlite[0].output);
  return 2;
}
