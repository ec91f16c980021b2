#include "bench/bench_data.h"

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

namespace kl::bench {

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

Dataset makeDataset(int records, unsigned seed) {
  std::mt19937 random(seed);
  Dataset d;
  for (int i = 0; i < records; ++i) {
    std::string name;
    if (i > 0 && random() % 10 == 0) {
      name = d.names[random() % d.names.size()];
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
  if (!mkdtemp(path_.data())) {
    std::perror("mkdtemp");
    std::exit(1);
  }
}

Scratch::~Scratch() { std::filesystem::remove_all(path_); }

void alternateRounds(int rounds, const std::string& base, const std::function<void(int, const std::string&)>& ours,
                     const std::function<void(int, const std::string&)>& theirs) {
  for (int round = 0; round < rounds; ++round) {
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
