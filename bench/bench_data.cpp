/*
 * Generates repeatable test records, reads a monotonic clock, and runs two competing callbacks per
 * round in temporary folders that vanish when the round ends. The callers gather a rate per round
 * from either side and hand both lists to the line printer, which reduces them to medians. The
 * heading and the lines must get the same nameWidth, or the columns no longer line up.
 */
#include "bench/bench_data.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

namespace kl::bench {

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// The sequence of mt19937 is fixed by the C++ standard, so equal arguments give equal records.
// Adding, dropping or reordering a draw changes all the data after it.
Dataset makeDataset(int records, unsigned seed) {
  std::mt19937 random(seed);
  Dataset d;
  for (int i = 0; i < records; ++i) {
    std::string name;
    if (i > 0 && random() % 10 == 0) {
      name = d.names[random() % d.names.size()];
      // Flipping bit 0x20 swaps the case of an ASCII letter, 'A' (0x41) with 'a' (0x61); this
      // holds because names contain letters alone.
      for (char& c : name)
        if (random() % 2) c = static_cast<char>(c ^ 0x20);  // the same key in other letters
    } else {
      size_t length = 6 + random() % 14;
      for (size_t c = 0; c < length; ++c) name += static_cast<char>((c == 0 ? 'A' : 'a') + random() % 26);
    }
    d.names.push_back(name);
    d.amounts.push_back(static_cast<double>(random() % 10000000) / 100);
  }
  return d;
}

Scratch::Scratch(const std::string& base) : path_(base + "/kl-bench-XXXXXX") {
  // mkdtemp replaces the six X characters inside path_ itself, so they must stay at its end, and
  // base must already exist.
  if (!mkdtemp(path_.data())) {
    std::perror("mkdtemp");
    std::exit(1);
  }
}

Scratch::~Scratch() { std::filesystem::remove_all(path_); }

namespace {

// Takes a copy, so sorting leaves the caller's round order intact. An even count yields the upper
// middle value: of 1, 2, 3, 4 it returns 3.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

void printRoundHeading(int rounds, int nameWidth) {
  std::printf("%d rounds, the stores taking turns to go first; the median of each column\n\n", rounds);
  std::printf("%-*s %12s %12s %9s   %s\n", nameWidth, "workload (records per second)", "ours", "SQLite", "ratio",
              "ratio by round");
}

void printRoundLine(const char* name, int nameWidth, const std::vector<double>& ours, const std::vector<double>& theirs,
                    bool differ) {
  std::vector<double> ratios;
  for (size_t r = 0; r < ours.size() && r < theirs.size(); ++r)
    ratios.push_back(theirs[r] > 0 ? ours[r] / theirs[r] : 0);
  // The ratio column is the median of the per-round ratios, not the quotient of the two medians.
  // Rates of 10, 20, 60 against 20, 10, 30 give ratios 0.5, 2, 2 and so 2.00, though both medians
  // are 20.
  std::printf("%-*s %12.0f %12.0f %9.2f  ", nameWidth, name, median(ours), median(theirs), median(ratios));
  for (double r : ratios) std::printf(" %5.2f", r);
  std::printf("%s\n", differ ? "  (results differ!)" : "");
}

void alternateRounds(int rounds, const std::string& base, const std::function<void(int, const std::string&)>& ours,
                     const std::function<void(int, const std::string&)>& theirs) {
  for (int round = 0; round < rounds; ++round) {
    // Both folders go at the end of the iteration, so a callback must keep whatever it needs from
    // its files before it returns.
    Scratch a(base), b(base);
    if (round % 2 == 0) {
      ours(round, a.path());
      theirs(round, b.path());
    } else {
      theirs(round, b.path());
      ours(round, a.path());
    }
  }
}

}  // namespace kl::bench
