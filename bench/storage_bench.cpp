// kl_bench [records] [directory]: appends the records to a form with two indexes, searches
// every text key, walks both indexes, deletes every tenth record, walks again and packs,
// through our storage and through SQLite, and prints records per second for each.
#include "bench/storage_bench.h"

#include <sqlite3.h>
#include <cstdio>
#include <filesystem>

namespace {

using kl::bench::Measure;

void report(const char* workload, const Measure& ours, const Measure& sqlite) {
  double a = ours.records / ours.seconds, b = sqlite.records / sqlite.seconds;
  std::printf("%-34s %12.0f %12.0f %9.2f%s\n", workload, a, b, a / b,
              ours.checksum == sqlite.checksum && ours.records == sqlite.records ? "" : "  (results differ!)");
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<kl::bench::BenchRun> run = kl::bench::benchRun(argc, argv, "kl-bench");
  if (!run) return 1;
  int records = run->records;
  const std::string& directory = run->directory;
  kl::bench::Dataset data = kl::bench::makeDataset(records, 1);
  kl::bench::Results ours = kl::bench::runOurs(data, directory);
  kl::bench::Results sqlite = kl::bench::runSqlite(data, directory);
  std::filesystem::remove_all(directory);

  std::printf("%d records: a 20-character text field (about 1 in 10 repeated) and a number field, both indexed\n",
              records);
  std::printf("SQLite %s, one table with two indexes, one transaction per workload, synchronous off\n\n",
              sqlite3_libversion());
  std::printf("%-34s %12s %12s %9s\n", "workload (records per second)", "ours", "SQLite", "ratio");
  report("append, keys into both indexes", ours.append, sqlite.append);
  report("exact search of every text key", ours.search, sqlite.search);
  report("ordered walk of both indexes", ours.walk, sqlite.walk);
  report("part-match search, no index", ours.partMatch, sqlite.partMatch);
  report("delete every tenth record", ours.deleteTenth, sqlite.deleteTenth);
  report("ordered walk after the deletes", ours.walkAfterDelete, sqlite.walkAfterDelete);
  report("pack / VACUUM + REINDEX", ours.pack, sqlite.pack);
  // The deletes and the pack together, against DELETE, VACUUM and REINDEX.
  auto whole = [](const Measure& deletes, const Measure& pack) {
    return Measure{pack.records, deletes.seconds + pack.seconds, pack.checksum};
  };
  report("delete a tenth, then pack", whole(ours.deleteTenth, ours.pack), whole(sqlite.deleteTenth, sqlite.pack));
  return 0;
}
