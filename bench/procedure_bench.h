#pragma once
// The procedure benchmark: record loops of the procedure language over a form with two
// indexes, and SQLite doing the same work, timed per workload.
#include <cstdint>
#include <string>
#include <vector>

#include "bench/bench_data.h"

namespace kl::bench::procedures {

// How many records a workload went through, how long it took, and a number both stores
// must agree on.
struct Measure {
  int64_t records = 0;
  double seconds = 0;
  double checksum = 0;
};

struct Results {
  Measure sumInOrder;     // FOR ... WITH NAME IN ORDER summing AMOUNT
  Measure uniqueLookups;  // for every record, FOR ... WITH NAME = its name UNIQUE
  Measure updateIndexed;  // FOR ... AMOUNT = AMOUNT + 1, UPDATE RECORD
  Measure deleteTenth;    // FOR ... DELETE RECORD of every tenth record
};

Results runProcedures(const Dataset& rows, const std::string& directory);
Results runSqlite(const Dataset& rows, const std::string& directory);

}  // namespace kl::bench::procedures
