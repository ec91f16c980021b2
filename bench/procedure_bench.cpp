// kl_procedure_bench [records] [directory]: procedures loop over a form with two indexes
// (a text and a number field) and SQLite does the same work on a table with the same two
// indexes; records per second for both, and the ratio ours to SQLite. Five rounds, the
// stores taking turns to go first, each in fresh files; it prints the median of each
// column, so that one round disturbed by other work on the machine does not decide.
#include "bench/procedure_bench.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

namespace p = kl::bench::procedures;
using p::Measure;
using p::Results;

constexpr int kRounds = 5;

struct Workload {
  const char* name;
  Measure Results::*measure;
};

constexpr Workload kWorkloads[] = {
    {"(a) FOR IN ORDER summing a number field", &Results::sumInOrder},
    {"(b) FOR = a key value UNIQUE, every key", &Results::uniqueLookups},
    {"(c) UPDATE RECORD of an indexed field", &Results::updateIndexed},
    {"(d) DELETE RECORD of every tenth record", &Results::deleteTenth},
};

bool agree(const Measure& ours, const Measure& sqlite) {
  return ours.records == sqlite.records &&
         std::fabs(ours.checksum - sqlite.checksum) <= 1e-9 * std::max(1.0, std::fabs(sqlite.checksum));
}

}  // namespace

int main(int argc, char** argv) {
  int records = argc > 1 ? std::atoi(argv[1]) : 100000;
  if (records < 10) records = 10;
  std::string base = argc > 2 ? argv[2] : std::filesystem::temp_directory_path().string();
  kl::bench::Dataset rows = kl::bench::makeDataset(records, 1);
  std::array<Results, kRounds> ours, sqlite;
  kl::bench::alternateRounds(
      kRounds, base, [&](int round, const std::string& dir) { ours[size_t(round)] = p::runProcedures(rows, dir); },
      [&](int round, const std::string& dir) { sqlite[size_t(round)] = p::runSqlite(rows, dir); });
  std::printf("%d records: a 20-character text field (about 1 in 10 repeated) and a number field, both indexed\n",
              records);
  std::printf("procedures run as from the menu; SQLite %s, one transaction per workload, synchronous off\n",
              sqlite3_libversion());
  kl::bench::printRoundHeading(kRounds, 44);
  for (const Workload& w : kWorkloads) {
    std::vector<double> a, b;
    bool same = true;
    for (size_t r = 0; r < kRounds; ++r) {
      const Measure& x = ours[r].*w.measure;
      const Measure& y = sqlite[r].*w.measure;
      a.push_back(kl::bench::perSecond(x));
      b.push_back(kl::bench::perSecond(y));
      same = same && agree(x, y);
    }
    kl::bench::printRoundLine(w.name, 44, a, b, !same);
  }
  return 0;
}
