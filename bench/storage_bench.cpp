// kl_bench [--ours | --sqlite] [records] [directory]: appends the records to a form with
// two indexes, searches every text key, walks both indexes, searches every record for a
// part of a name, deletes every tenth record, walks again and packs, through our storage
// and through SQLite, and prints records per second for each. Three rounds, the stores
// taking turns to go first, each in fresh files; it prints the median of each column, so
// that one round disturbed by other work on the machine does not decide.
// --ours, --sqlite: one store alone, one round, each workload named on standard output
// as it starts (scripts/bench_syscalls.sh counts the system calls between the names).
#include "bench/storage_bench.h"

#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

using kl::bench::Measure;
using kl::bench::Results;

constexpr int kRounds = 3;

struct Workload {
  const char* key;  // as the runs announce it; none for a sum of workloads
  const char* name;
  Measure (*measure)(const Results&);
};
const Workload kWorkloads[] = {
    {"append", "append, keys into both indexes", [](const Results& r) { return r.append; }},
    {"search", "exact search of every text key", [](const Results& r) { return r.search; }},
    {"walk", "ordered walk of both indexes", [](const Results& r) { return r.walk; }},
    {"part match", "part-match search, no index", [](const Results& r) { return r.partMatch; }},
    {"delete", "delete every tenth record", [](const Results& r) { return r.deleteTenth; }},
    {"walk after the deletes", "ordered walk after the deletes", [](const Results& r) { return r.walkAfterDelete; }},
    {"pack", "pack / VACUUM + REINDEX", [](const Results& r) { return r.pack; }},
    // The deletes and the pack together, against DELETE, VACUUM and REINDEX.
    {nullptr, "delete a tenth, then pack",
     [](const Results& r) {
       return Measure{r.pack.records, r.deleteTenth.seconds + r.pack.seconds, r.pack.checksum};
     }},
};

// One store alone: each workload's name as it starts, then how many records each handled.
int traceOne(bool ours, const kl::bench::Dataset& data, const std::string& base) {
  kl::bench::Scratch dir(base);
  auto announce = [](const char* workload) {
    std::printf("workload %s\n", workload);
    std::fflush(stdout);
  };
  Results results =
      ours ? kl::bench::runOurs(data, dir.path(), announce) : kl::bench::runSqlite(data, dir.path(), announce);
  announce("end");
  for (const Workload& w : kWorkloads)
    if (w.key) std::printf("records %s: %lld\n", w.key, static_cast<long long>(w.measure(results).records));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string alone = argc > 1 ? argv[1] : "";
  bool traced = alone == "--ours" || alone == "--sqlite";
  if (traced) --argc, ++argv;
  int records = argc > 1 ? std::atoi(argv[1]) : 100000;
  if (records < 10) records = 10;
  std::string base = argc > 2 ? argv[2] : std::filesystem::temp_directory_path().string();
  kl::bench::Dataset data = kl::bench::makeDataset(records, 1);
  if (traced) return traceOne(alone == "--ours", data, base);

  std::array<Results, kRounds> ours, sqlite;
  auto quiet = [](const char*) {};
  kl::bench::alternateRounds(
      kRounds, base,
      [&](int round, const std::string& dir) { ours[size_t(round)] = kl::bench::runOurs(data, dir, quiet); },
      [&](int round, const std::string& dir) { sqlite[size_t(round)] = kl::bench::runSqlite(data, dir, quiet); });
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);

  std::printf("%d records: a 20-character text field (about 1 in 10 repeated) and a number field, both indexed\n",
              records);
  std::printf("SQLite %s, one table with two indexes, one transaction per workload, synchronous off\n",
              sqlite3_libversion());
  kl::bench::printRoundHeading(kRounds, 34);
  for (const Workload& w : kWorkloads) {
    std::vector<double> a, b;
    bool agree = true;
    for (size_t r = 0; r < kRounds; ++r) {
      Measure x = w.measure(ours[r]);
      Measure y = w.measure(sqlite[r]);
      a.push_back(kl::bench::perSecond(x));
      b.push_back(kl::bench::perSecond(y));
      agree = agree && x.checksum == y.checksum && x.records == y.records;
    }
    kl::bench::printRoundLine(w.name, 34, a, b, !agree);
  }
  std::printf("\npeak memory of the whole run: %ld MB\n", usage.ru_maxrss / 1024);
  return 0;
}
