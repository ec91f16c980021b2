// kl_bench [records] [directory]: appends the records to a form with two indexes, searches
// every text key, walks both indexes, deletes every tenth record, walks again and packs,
// through our storage and through SQLite, and prints records per second for each.
#include "bench/storage_bench.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

namespace kl::bench {

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

Dataset makeDataset(int records, unsigned seed) {
  std::mt19937 random(seed);
  Dataset d;
  for (int i = 0; i < records; ++i) {
    std::string name;
    if (i > 0 && random() % 10 == 0) {
      name = d.names[random() % d.names.size()];
      for (char& c : name)
        if (random() % 2) c = static_cast<char>(c ^ 0x20);  // the same key in other letters
    } else {
      size_t length = 6 + random() % 14;
      for (size_t c = 0; c < length; ++c) name += static_cast<char>((c == 0 ? 'A' : 'a') + random() % 26);
    }
    d.names.push_back(name);
    d.amounts.push_back(static_cast<double>(random() % 10000000) / 100);
  }
  return d;
}

}  // namespace kl::bench

namespace {

using kl::bench::Measure;

void report(const char* workload, const Measure& ours, const Measure& sqlite) {
  double a = ours.records / ours.seconds, b = sqlite.records / sqlite.seconds;
  std::printf("%-34s %12.0f %12.0f %9.2f%s\n", workload, a, b, a / b,
              ours.checksum == sqlite.checksum && ours.records == sqlite.records ? "" : "  (results differ!)");
}

}  // namespace

int main(int argc, char** argv) {
  int records = argc > 1 ? std::atoi(argv[1]) : 100000;
  if (records < 10) records = 10;
  std::string base = argc > 2 ? argv[2] : std::filesystem::temp_directory_path().string();
  std::string directory = base + "/kl-bench-XXXXXX";
  if (!mkdtemp(directory.data())) {
    std::perror("mkdtemp");
    return 1;
  }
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
