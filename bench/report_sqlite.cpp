// The report through SQLite: the same table with an index on the name (ignoring letter
// case, as ours does), one SELECT in name order, each row formatted with printf into a
// buffered file.
#include <sqlite3.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "bench/report_bench.h"
#include "bench/sqlite_statement.h"

namespace kl::bench {

namespace {

// 1234567.5 as "1,234,567.50" and 0.5 as ".50", as the system shows FIXED POINT.
std::string amountText(double amount) {
  // Two decimals are always printed, so the text has a dot to split at; whole keeps any minus
  // sign.
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.2f", amount);
  std::string whole(digits, std::string(digits).find('.'));
  if (whole == "0") return digits + 1;
  std::string grouped;
  for (size_t i = 0; i < whole.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: 1234567 gets one at i = 1 (6
    // left) and one at i = 4 (3 left). The test for '-' keeps -123456 from becoming -,123,456.
    if (i > 0 && (whole.size() - i) % 3 == 0 && whole[i - 1] != '-') grouped += ',';
    grouped += whole[i];
  }
  return grouped + (digits + whole.size());
}

}  // namespace

std::string townOf(size_t i) {
  static const char* kTowns[] = {"Leeds", "Bradford", "Harrogate", "Wakefield", "York", "Halifax", "Skipton"};
  return kTowns[i % (sizeof kTowns / sizeof kTowns[0])];
}

ReportTiming runReportSqlite(const Dataset& data, const std::string& directory) {
  sqlite3* db = nullptr;
  std::string path = directory + "/report.sqlite";
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot open " + path);
  // Commits do not wait for the disk.
  exec(db, "PRAGMA synchronous = OFF");
  exec(db, "CREATE TABLE customer (name TEXT, amount REAL, town TEXT)");
  exec(db, "CREATE INDEX customer_name ON customer (name COLLATE NOCASE)");
  // One transaction holds all the inserts; otherwise each would commit by itself.
  exec(db, "BEGIN");
  {
    Statement insert(db, "INSERT INTO customer (name, amount, town) VALUES (?, ?, ?)");
    for (size_t i = 0; i < data.names.size(); ++i) {
      std::string town = townOf(i);
      // The names outlive the statement, so SQLite may read them in place; town dies with each
      // pass of the loop, so SQLite must copy it.
      sqlite3_bind_text(insert.get(), 1, data.names[i].data(), static_cast<int>(data.names[i].size()), SQLITE_STATIC);
      sqlite3_bind_double(insert.get(), 2, data.amounts[i]);
      sqlite3_bind_text(insert.get(), 3, town.data(), static_cast<int>(town.size()), SQLITE_TRANSIENT);
      insert.step();
      insert.reset();
    }
  }
  exec(db, "COMMIT");

  ReportTiming out;
  std::string reportPath = directory + "/report.txt";
  // Loading is over; the clock covers opening the file, the query, the formatting and fclose,
  // which writes out what is still buffered.
  double start = now();
  std::FILE* file = std::fopen(reportPath.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + reportPath);
  {
    // The collation matches the index, so rows can come in its order without a sort; rowid keeps
    // equal names in insertion order. The block finalises the statement before sqlite3_close,
    // which refuses while one is open.
    Statement select(db, "SELECT name, amount, town FROM customer ORDER BY name COLLATE NOCASE, rowid");
    char line[128];
    while (select.step() == SQLITE_ROW) {
      const char* name = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
      std::string amount = amountText(sqlite3_column_double(select.get(), 1));
      const char* town = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 2));
      // Name and town are both padded and cut to their columns; the amount is only padded.
      int n = std::snprintf(line, sizeof line, "%-20.20s  %10s  %-30.30s", name, amount.c_str(), town);
      while (n > 0 && line[n - 1] == ' ') --n;
      std::fwrite(line, 1, static_cast<size_t>(n), file);
      std::fwrite("\r\n", 1, 2, file);
      ++out.lines;
    }
  }
  std::fclose(file);
  out.seconds = now() - start;
  sqlite3_close(db);
  std::FILE* in = std::fopen(reportPath.c_str(), "rb");
  for (int c; in && (c = std::fgetc(in)) != EOF;) out.output += static_cast<char>(c);
  if (in) std::fclose(in);
  return out;
}

}  // namespace kl::bench
