// The same workloads through SQLite: one table with the same columns and an index on
// each of the two indexed ones (the text one ignoring letter case, as ours does), every
// workload in one transaction with prepared statements. Neither store syncs the disk.
#include <stdexcept>
#include <string>

#include "bench/sqlite_statement.h"
#include "bench/storage_bench.h"

namespace kl::bench {

namespace {

// The checksum multiplies each rowid by its position modulo 1000, so it depends on the order as
// well as on the rows. Rowids 3, 1, 2 give 3 + 2 + 6 = 11, while 1, 2, 3 give 14. The position
// runs on across both queries and all passes, so the queries must stay in this sequence to match
// the walk through our storage.
Measure walkBoth(sqlite3* db) {
  Measure m;
  double start = now();
  for (int pass = 0; pass < kWalkPasses; ++pass) {
    exec(db, "BEGIN");
    // Ordering by rowid after the key settles the order of equal keys. The collation must be that
    // of the index, or SQLite has to sort the rows instead of reading them in index order.
    for (const char* sql : {"SELECT rowid FROM customer ORDER BY name COLLATE NOCASE, rowid",
                            "SELECT rowid FROM customer ORDER BY amount, rowid"}) {
      Statement walk(db, sql);
      while (walk.step() == SQLITE_ROW) m.checksum += ++m.records % 1000 * sqlite3_column_int64(walk.get(), 0);
    }
    exec(db, "COMMIT");
  }
  m.seconds = now() - start;
  return m;
}

}  // namespace

// The workloads build on one another: the searches and the first walk need the full table, the
// second walk needs the deletes done. In a fresh table the rowids run from 1 to n, so they can be
// compared with record numbers.
Results runSqlite(const Dataset& data, const std::string& directory, const Announce& announce) {
  sqlite3* db = nullptr;
  std::string path = directory + "/bench.sqlite";
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot open " + path);
  exec(db, "PRAGMA synchronous = OFF");
  exec(db, "CREATE TABLE customer (name TEXT, amount REAL, town TEXT)");
  exec(db, "CREATE INDEX customer_name ON customer (name COLLATE NOCASE)");
  exec(db, "CREATE INDEX customer_amount ON customer (amount)");
  Results out;
  int n = static_cast<int>(data.names.size());

  {
    announce("append");
    double start = now();
    exec(db, "BEGIN");
    Statement insert(db, "INSERT INTO customer (name, amount, town) VALUES (?, ?, 'Leeds')");
    for (int i = 0; i < n; ++i) {
      const std::string& name = data.names[size_t(i)];
      // SQLITE_STATIC makes SQLite keep the pointer without copying the text; the string belongs
      // to data, which outlives the statement.
      sqlite3_bind_text(insert.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
      sqlite3_bind_double(insert.get(), 2, data.amounts[size_t(i)]);
      insert.step();
      // A statement must be reset before new values can be bound to it.
      insert.reset();
      out.append.checksum += sqlite3_last_insert_rowid(db);
    }
    exec(db, "COMMIT");
    out.append.records = n;
    out.append.seconds = now() - start;
  }
  {
    announce("search");
    double start = now();
    exec(db, "BEGIN");
    // Of several equal names the lowest rowid is taken. If rows 3 and 7 differ in letter case
    // alone, both searches add 3 to the checksum.
    Statement find(db, "SELECT rowid FROM customer WHERE name = ? COLLATE NOCASE ORDER BY rowid LIMIT 1");
    for (const std::string& name : data.names) {
      sqlite3_bind_text(find.get(), 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
      if (find.step() == SQLITE_ROW) out.search.checksum += sqlite3_column_int64(find.get(), 0);
      find.reset();
    }
    exec(db, "COMMIT");
    out.search.records = n;
    out.search.seconds = now() - start;
  }
  announce("walk");
  out.walk = walkBoth(db);
  {
    announce("part match");
    double start = now();
    exec(db, "BEGIN");
    // '_%' first: the text must come after the first letter, as in our part-match pass.
    std::string like = std::string("_%") + kPartMatchText + "%";
    // LIKE ignores ASCII letter case by default, and a pattern that starts with a wildcard cannot
    // be narrowed to an index range, so every name is tested. That is why the rate counts all n
    // records and not the matches.
    Statement find(db, "SELECT rowid FROM customer WHERE name LIKE ? ORDER BY rowid");
    sqlite3_bind_text(find.get(), 1, like.data(), static_cast<int>(like.size()), SQLITE_STATIC);
    while (find.step() == SQLITE_ROW) out.partMatch.checksum += sqlite3_column_int64(find.get(), 0);
    exec(db, "COMMIT");
    out.partMatch.records = n;
    out.partMatch.seconds = now() - start;
  }
  {
    announce("delete");
    double start = now();
    exec(db, "BEGIN");
    Statement remove(db, "DELETE FROM customer WHERE rowid = ?");
    // With n = 25 this deletes rows 10 and 20, giving a checksum of 30 and 2 records.
    for (int64_t r = 10; r <= n; r += 10) {
      sqlite3_bind_int64(remove.get(), 1, r);
      remove.step();
      remove.reset();
      out.deleteTenth.checksum += r;
      ++out.deleteTenth.records;
    }
    exec(db, "COMMIT");
    out.deleteTenth.seconds = now() - start;
  }
  announce("walk after the deletes");
  out.walkAfterDelete = walkBoth(db);
  {
    announce("pack");
    double start = now();
    // VACUUM fails inside a transaction, so this workload has no BEGIN. It may also renumber the
    // rowids of a table without an INTEGER PRIMARY KEY, so nothing after it may rely on them; the
    // check below only counts rows.
    exec(db, "VACUUM");
    exec(db, "REINDEX");
    out.pack.seconds = now() - start;
    out.pack.records = n;
    Statement count(db, "SELECT count(*) FROM customer");
    if (count.step() == SQLITE_ROW) out.pack.checksum = sqlite3_column_int64(count.get(), 0);
  }
  // sqlite3_close refuses while prepared statements remain, so the Statement objects live in
  // blocks that end before this call.
  sqlite3_close(db);
  return out;
}

}  // namespace kl::bench
