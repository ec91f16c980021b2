// kl_procedure_bench [records] [directory]: procedures loop over a form with two indexes
// (a text and a number field) and SQLite does the same work on a table with the same two
// indexes; records per second for both, and the ratio ours to SQLite.
#include "bench/procedure_bench.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

using kl::bench::procedures::Measure;

// A fresh folder for one store's files, removed when it goes.
class Scratch {
 public:
  explicit Scratch(const std::string& base) : path_(base + "/kl-procedure-bench-XXXXXX") {
    if (!mkdtemp(path_.data())) {
      std::perror("mkdtemp");
      std::exit(1);
    }
  }
  ~Scratch() { std::filesystem::remove_all(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void report(const char* workload, const Measure& ours, const Measure& sqlite) {
  double a = ours.records / ours.seconds, b = sqlite.records / sqlite.seconds;
  bool agree = ours.records == sqlite.records &&
               std::fabs(ours.checksum - sqlite.checksum) <= 1e-9 * std::max(1.0, std::fabs(sqlite.checksum));
  std::printf("%-44s %12.0f %12.0f %9.2f%s\n", workload, a, b, a / b, agree ? "" : "  (results differ!)");
}

}  // namespace

int main(int argc, char** argv) {
  namespace p = kl::bench::procedures;
  int records = argc > 1 ? std::atoi(argv[1]) : 100000;
  if (records < 10) records = 10;
  std::string base = argc > 2 ? argv[2] : std::filesystem::temp_directory_path().string();
  kl::bench::Dataset rows = kl::bench::makeDataset(records, 1);
  p::Results ours, sqlite;
  {
    Scratch a(base), b(base);
    ours = p::runProcedures(rows, a.path());
    sqlite = p::runSqlite(rows, b.path());
  }
  std::printf("%d records: a 20-character text field (about 1 in 10 repeated) and a number field, both indexed\n",
              records);
  std::printf("procedures run as from the menu; SQLite %s, one transaction per workload, synchronous off\n\n",
              sqlite3_libversion());
  std::printf("%-44s %12s %12s %9s\n", "workload (records per second)", "ours", "SQLite", "ratio");
  report("(a) FOR IN ORDER summing a number field", ours.sumInOrder, sqlite.sumInOrder);
  report("(b) FOR = a key value UNIQUE, every key", ours.uniqueLookups, sqlite.uniqueLookups);
  report("(c) UPDATE RECORD of an indexed field", ours.updateIndexed, sqlite.updateIndexed);
  report("(d) DELETE RECORD of every tenth record", ours.deleteTenth, sqlite.deleteTenth);
  return 0;
}
