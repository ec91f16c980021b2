// The report through SQLite: the same table with an index on the name (ignoring letter
// case, as ours does), one SELECT in name order, each row formatted with printf into a
// buffered file.
#include <sqlite3.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "bench/report_bench.h"

namespace kl::bench {

namespace {

void exec(sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string(sql) + ": " + sqlite3_errmsg(db));
}

// 1234567.5 as "1,234,567.50".
std::string amountText(double amount) {
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.2f", amount);
  std::string whole(digits, std::string(digits).find('.'));
  std::string grouped;
  for (size_t i = 0; i < whole.size(); ++i) {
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
  exec(db, "PRAGMA synchronous = OFF");
  exec(db, "CREATE TABLE customer (name TEXT, amount REAL, town TEXT)");
  exec(db, "CREATE INDEX customer_name ON customer (name COLLATE NOCASE)");
  exec(db, "BEGIN");
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO customer (name, amount, town) VALUES (?, ?, ?)", -1, &insert, nullptr);
  for (size_t i = 0; i < data.names.size(); ++i) {
    std::string town = townOf(i);
    sqlite3_bind_text(insert, 1, data.names[i].data(), static_cast<int>(data.names[i].size()), SQLITE_STATIC);
    sqlite3_bind_double(insert, 2, data.amounts[i]);
    sqlite3_bind_text(insert, 3, town.data(), static_cast<int>(town.size()), SQLITE_TRANSIENT);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  exec(db, "COMMIT");

  ReportTiming out;
  std::string reportPath = directory + "/report.txt";
  double start = now();
  std::FILE* file = std::fopen(reportPath.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + reportPath);
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, "SELECT name, amount, town FROM customer ORDER BY name COLLATE NOCASE, rowid", -1, &select,
                     nullptr);
  char line[128];
  while (sqlite3_step(select) == SQLITE_ROW) {
    const char* name = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    std::string amount = amountText(sqlite3_column_double(select, 1));
    const char* town = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
    int n = std::snprintf(line, sizeof line, "%-20.20s  %10s  %-30.30s", name, amount.c_str(), town);
    while (n > 0 && line[n - 1] == ' ') --n;
    std::fwrite(line, 1, static_cast<size_t>(n), file);
    std::fwrite("\r\n", 1, 2, file);
    ++out.lines;
  }
  sqlite3_finalize(select);
  std::fclose(file);
  out.seconds = now() - start;
  sqlite3_close(db);
  std::FILE* in = std::fopen(reportPath.c_str(), "rb");
  for (int c; in && (c = std::fgetc(in)) != EOF;) out.output += static_cast<char>(c);
  if (in) std::fclose(in);
  return out;
}

}  // namespace kl::bench
