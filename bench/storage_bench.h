#pragma once
// The storage benchmark: the same records and the same work through our form storage
// and through SQLite, timed per workload.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_data.h"

namespace kl::bench {

// What one workload did: how many records it handled, how long it took, and a sum of
// the record numbers it found, so that both stores can be checked against each other.
struct Measure {
  int64_t records = 0;
  double seconds = 0;
  int64_t checksum = 0;
};

// One walk of both indexes takes about as long as a time slice of a busy machine: each
// walk workload makes this many passes, each in a batch (a transaction) of its own.
constexpr int kWalkPasses = 5;

// The part-match search reads every record for names that hold this text after their
// first letter, in any letter case: the entry screen's sequential search.
inline constexpr const char* kPartMatchText = "ab";

struct Results {
  Measure append, search, walk, partMatch, deleteTenth, walkAfterDelete;
  // Ours: pack (the live records copied, both indexes built afresh); SQLite: VACUUM and
  // REINDEX. The checksum is the number of records left.
  Measure pack;
};

// announce is called with each workload's name as it starts (for traces of the system
// calls, which the workloads' own calls would otherwise blur together).
using Announce = std::function<void(const char* workload)>;
Results runOurs(const Dataset& data, const std::string& directory, const Announce& announce);
Results runSqlite(const Dataset& data, const std::string& directory, const Announce& announce);

}  // namespace kl::bench
