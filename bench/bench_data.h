#pragma once
// The records the benchmarks load into both stores, and their clock.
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

// Seconds since an arbitrary start.
double now();

}  // namespace kl::bench
