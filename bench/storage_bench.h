#pragma once
// The storage benchmark: the same records and the same work through our form storage
// and through SQLite, timed per workload.
#include <cstdint>
#include <string>
#include <vector>

namespace kl::bench {

// Record i has names[i] (a 20-character text field, about one in ten a repeat of an
// earlier one, in any letter case) and amounts[i] (a number field); both are indexed.
struct Dataset {
  std::vector<std::string> names;
  std::vector<double> amounts;
};
Dataset makeDataset(int records, unsigned seed);

// What one workload did: how many records it handled, how long it took, and a sum of
// the record numbers it found, so that both stores can be checked against each other.
struct Measure {
  int64_t records = 0;
  double seconds = 0;
  int64_t checksum = 0;
};

// The part-match search reads every record for names that hold this text after their
// first letter, in any letter case: the entry screen's sequential search.
inline constexpr const char* kPartMatchText = "ab";

struct Results {
<<<<<<< HEAD
  Measure append, search, walk, deleteTenth, walkAfterDelete;
  // Ours: pack (the live records copied, both indexes built afresh); SQLite: VACUUM and
  // REINDEX. The checksum is the number of records left.
  Measure pack;
=======
  Measure append, search, walk, partMatch, deleteTenth, walkAfterDelete;
>>>>>>> refs/heads/main
};

Results runOurs(const Dataset& data, const std::string& directory);
Results runSqlite(const Dataset& data, const std::string& directory);

// Seconds since an arbitrary start.
double now();

}  // namespace kl::bench
