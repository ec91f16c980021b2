#pragma once
// The records the benchmarks load into both stores, and their clock.
#include <functional>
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

// A fresh folder under base for one store's files, removed when it goes.
class Scratch {
 public:
  explicit Scratch(const std::string& base);
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Runs both sides once a round, each in a fresh folder under base, the two taking turns
// to go first so that neither always finds the machine warmed up.
void alternateRounds(int rounds, const std::string& base, const std::function<void(int, const std::string&)>& ours,
                     const std::function<void(int, const std::string&)>& theirs);

// Records per second of a measure with records and seconds.
template <typename Measure>
double perSecond(const Measure& m) {
  return m.seconds > 0 ? static_cast<double>(m.records) / m.seconds : 0;
}

// The table of rounds: a heading, then for each workload the median records per second of
// each store, the median of the rounds' ratios ours to theirs and each round's ratio, in
// columns after a name of nameWidth; differ marks results the stores disagree on.
void printRoundHeading(int rounds, int nameWidth);
void printRoundLine(const char* name, int nameWidth, const std::vector<double>& ours, const std::vector<double>& theirs,
                    bool differ);

}  // namespace kl::bench
