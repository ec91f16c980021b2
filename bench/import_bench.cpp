// kl_import_bench [rows] [directory]: a delimited import of a CSV file into a form with two
// indexes (NAME, a text of 20, and AMOUNT, a number), the pack that rebuilds both indexes
// included, against the sqlite3 shell's CSV import of the same file into a table with the
// same two indexes. Three rounds, the two taking turns to go first, each in fresh files;
// it prints the median of each, in rows per second, and their ratio.
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include "main/admin/import_run.h"
#include "main/storage/form_storage.h"
#include "platform/posix_file_system.h"
#include "tests/storage/storage_fixtures.h"

namespace {

namespace fs = std::filesystem;

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// Names of 6 to 19 letters, one in ten a repeat, about one in twenty holding a quoted
// delimiter; amounts with two decimals.
std::string csvRows(int rows) {
  std::mt19937 random(7);
  std::string csv;
  std::vector<std::string> names;
  for (int i = 0; i < rows; ++i) {
    std::string name;
    if (i > 0 && random() % 10 == 0) {
      name = names[random() % names.size()];
    } else {
      size_t length = 6 + random() % 14;
      for (size_t c = 0; c < length; ++c) name += static_cast<char>((c == 0 ? 'A' : 'a') + random() % 26);
      if (random() % 20 == 0) name.insert(name.size() / 2, ", ");
    }
    names.push_back(name);
    bool quoted = name.find(',') != std::string::npos;
    csv += (quoted ? "\"" + name + "\"" : name) + "," + std::to_string(random() % 1000000 / 100.0) + "\r\n";
  }
  return csv;
}

class NoReport : public kl::StorageReport {
 public:
  void inconsistentIndex(std::string_view) override { throw std::runtime_error("inconsistent index"); }
  void indexingRecord(std::string_view, int64_t, int64_t) override {}
  void rebuildingDirectories(std::string_view) override {}
  void listingTitle(std::string_view) override {}
  void packRefused(std::string_view) override { throw std::runtime_error("pack refused"); }
  void autoPackStops(std::string_view) override {}
  void reformatUnnamed() override {}
  void recoveryFailed(std::string_view) override {}
};

struct NoProgress : kl::ImportProgress {
  void progress(std::string_view) override {}
};

double ours(const fs::path& dir, int rows) {
  kl::testing::DefinitionSpec spec;
  spec.fields = {{.name = "NAME", .length = 20, .indexed = "Yes"},
                 {.name = "AMOUNT", .type = "FIXED POINT", .length = 8, .indexed = "Yes", .decimals = "2"}};
  kl::PosixFileSystem files(dir.string(), {});
  files.writeWholeFile("BENCH.DEF", spec.bytes());
  NoReport report;
  kl::FormStorage storage(files, report);
  NoProgress progress;
  std::vector<std::string> texts(20);
  texts[10] = ",";
  texts[13] = "DATE,TIME";
  double start = now();
  kl::ImportOutcome outcome =
      kl::runImport(storage, {kl::ImportKind::Delimited, "BENCH", "\"Bench\"", "ROWS.CSV", kl::ImportMode::Replace, 0},
                    texts, progress);
  double seconds = now() - start;
  if (outcome.records != rows || files.fileSize("BENCH.DAT") != uint64_t(rows) * 31)
    throw std::runtime_error("our import wrote the wrong records");
  return seconds;
}

double sqlite(const fs::path& dir, int rows) {
  std::string command = "cd '" + dir.string() +
                        "' && sqlite3 bench.sqlite 'CREATE TABLE t(name TEXT, amount REAL);' "
                        "'CREATE INDEX t_name ON t(name COLLATE NOCASE);' 'CREATE INDEX t_amount ON t(amount);' "
                        "'.mode csv' '.import ROWS.CSV t' 'SELECT count(*) FROM t;' > count.txt";
  double start = now();
  if (std::system(command.c_str()) != 0) throw std::runtime_error("the sqlite3 shell failed");
  double seconds = now() - start;
  std::ifstream count(dir / "count.txt");
  int imported = 0;
  count >> imported;
  if (imported != rows) throw std::runtime_error("SQLite imported " + std::to_string(imported) + " rows");
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
  const fs::path base = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path();
  const std::string csv = csvRows(rows);
  std::array<double, 3> ourTimes{}, sqliteTimes{};
  for (int round = 0; round < 3; ++round) {
    fs::path dir = base / ("kl-import-bench-" + std::to_string(getpid()) + "-" + std::to_string(round));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "ROWS.CSV", std::ios::binary) << csv;
    if (round % 2 == 0) {
      ourTimes[round] = ours(dir, rows);
      sqliteTimes[round] = sqlite(dir, rows);
    } else {
      sqliteTimes[round] = sqlite(dir, rows);
      ourTimes[round] = ours(dir, rows);
    }
    fs::remove_all(dir);
  }
  std::sort(ourTimes.begin(), ourTimes.end());
  std::sort(sqliteTimes.begin(), sqliteTimes.end());
  const double o = rows / ourTimes[1], s = rows / sqliteTimes[1];
  std::printf("delimited import of %d rows into two indexes (median of 3 rounds)\n", rows);
  std::printf("  ours (import + pack):   %12.0f rows/s\n", o);
  std::printf("  sqlite3 shell .import:  %12.0f rows/s\n", s);
  std::printf("  ratio ours/sqlite:      %12.2fx (goal 0.5x)\n", o / s);
  return 0;
}
