// The same work through SQLite: one table with an index on each of the two columns (the
// text one ignoring letter case, as ours does), each workload in one transaction with
// prepared statements. Neither store syncs the disk.
#include <functional>
#include <stdexcept>
#include <string>

#include "bench/procedure_bench.h"
#include "bench/sqlite_statement.h"

namespace kl::bench::procedures {

namespace {

// The work in one transaction, timed.
void timed(sqlite3* db, Measure& m, const std::function<void()>& work) {
  // BEGIN and COMMIT fall inside the measured time. Only the seconds are set here; the work itself
  // fills in the records and the checksum. Statements declared in the work go out of scope before
  // the COMMIT.
  double start = now();
  exec(db, "BEGIN");
  work();
  exec(db, "COMMIT");
  m.seconds = now() - start;
}

// Runs after the timed update, so it adds nothing to the measurement. Over an empty table the sum
// is NULL, which is read as 0.
double sumOfAmounts(sqlite3* db) {
  Statement sum(db, "SELECT sum(amount) FROM bench");
  sum.step();
  return sqlite3_column_double(sum.get(), 0);
}

}  // namespace

Results runSqlite(const Dataset& rows, const std::string& directory) {
  sqlite3* db = nullptr;
  std::string path = directory + "/bench.sqlite";
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot open " + path);
  exec(db, "PRAGMA synchronous = OFF");
  exec(db, "CREATE TABLE bench (name TEXT, amount REAL)");
  exec(db, "CREATE INDEX bench_name ON bench (name COLLATE NOCASE)");
  exec(db, "CREATE INDEX bench_amount ON bench (amount)");
  int n = static_cast<int>(rows.names.size());
  // The load is not timed, but one transaction spares a commit for every row.
  exec(db, "BEGIN");
  {
    Statement insert(db, "INSERT INTO bench (name, amount) VALUES (?, ?)");
    for (int i = 0; i < n; ++i) {
      const std::string& name = rows.names[size_t(i)];
      sqlite3_bind_text(insert.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
      sqlite3_bind_double(insert.get(), 2, rows.amounts[size_t(i)]);
      insert.step();
      insert.reset();
    }
  }
  exec(db, "COMMIT");
  Results out;
  timed(db, out.sumInOrder, [&] {
    // Adding in name order follows the procedure's loop. Floating-point sums depend on order in
    // their last digits, which the comparison of the two stores tolerates.
    Statement walk(db, "SELECT amount FROM bench ORDER BY name COLLATE NOCASE, rowid");
    for (; walk.step() == SQLITE_ROW; ++out.sumInOrder.records)
      out.sumInOrder.checksum += sqlite3_column_double(walk.get(), 0);
  });
  timed(db, out.uniqueLookups, [&] {
    Statement outer(db, "SELECT name FROM bench ORDER BY rowid");
    Statement find(db, "SELECT rowid FROM bench WHERE name = ? COLLATE NOCASE ORDER BY rowid LIMIT 1");
    for (; outer.step() == SQLITE_ROW; ++out.uniqueLookups.records) {
      // The name goes from one statement to the other without a string in between. It must be
      // bound before outer steps again, because that step invalidates the column value.
      sqlite3_bind_value(find.get(), 1, sqlite3_column_value(outer.get(), 0));
      if (find.step() == SQLITE_ROW)
        out.uniqueLookups.checksum += static_cast<double>(sqlite3_column_int64(find.get(), 0));
      find.reset();
    }
  });
  timed(db, out.updateIndexed, [&] {
    exec(db, "UPDATE bench SET amount = amount + 1");
    // sqlite3_changes reports the latest INSERT, UPDATE or DELETE, so it must be read before
    // another one runs.
    out.updateIndexed.records = sqlite3_changes(db);
  });
  out.updateIndexed.checksum = sumOfAmounts(db);
  timed(db, out.deleteTenth, [&] {
    // The remainder of a rowid cannot be looked up in an index, so all rows are scanned. Hence n
    // is the record count below, while the checksum holds the rows deleted: 25 and 2 for 25 rows.
    exec(db, "DELETE FROM bench WHERE rowid % 10 = 0");
    out.deleteTenth.checksum = sqlite3_changes(db);
  });
  out.deleteTenth.records = n;
  sqlite3_close(db);
  return out;
}

}  // namespace kl::bench::procedures
