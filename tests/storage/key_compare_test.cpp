// The key comparisons that searches and walks make, which pass over equal runs and fold
// eight bytes at a time, against the plain rule: byte by byte, unsigned, a..z as capitals.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "main/storage/index_format.h"
#include "main/storage/index_search.h"

namespace kl {
namespace {

int plainCompare(std::string_view a, std::string_view b) {
  auto fold = [](char c) { return static_cast<uint8_t>(c >= 'a' && c <= 'z' ? c - 32 : c); };
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return fold(a[i]) < fold(b[i]) ? -1 : 1;
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

int sign(int c) { return c < 0 ? -1 : c > 0 ? 1 : 0; }

// Pairs that differ at one place, in case alone or in a byte at the edges of the letters
// ('@', '[', '`', '{', 0x7F, 0x80, 0xE1, 0xFA), at every position and many lengths.
TEST(KeyCompareTest, FoldedComparisonsFollowThePlainRule) {
  std::mt19937 random(17);
  const std::string edges = std::string("@AZ[`az{\x7F", 9) + "\x80\xC1\xDA\xE1\xFA\xFF";
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  for (int round = 0; round < 20000; ++round) {
    size_t length = pick(26);
    std::string a(length, ' ');
    for (char& c : a) c = round % 2 ? edges[pick(edges.size())] : static_cast<char>(pick(256));
    std::string b = a;
    if (length > 0) {
      size_t at = pick(length);
      b[at] =
          round % 3 == 0 && a[at] >= 'A' && a[at] <= 'Z' ? static_cast<char>(a[at] + 32) : edges[pick(edges.size())];
    }
    if (round % 5 == 0) b.resize(pick(26), 'q');
    SCOPED_TRACE(testing::Message() << "round " << round);
    ASSERT_EQ(sign(compareFolded(a, b)), plainCompare(a, b));
    ASSERT_EQ(sign(compareFolded(b, a)), plainCompare(b, a));
    // A search target of either class says the same of a stored key.
    std::string key = (a + std::string(20, ' ')).substr(0, 20);
    ASSERT_EQ(sign(KeyTarget(b, 20, 'E')(key)), plainCompare(key, (b + std::string(20, ' ')).substr(0, 20)));
    std::string prefix = b.substr(0, 20);
    while (!prefix.empty() && prefix.back() == ' ') prefix.pop_back();
    ASSERT_EQ(sign(KeyTarget(b, 20, 'T')(key)), plainCompare(key.substr(0, prefix.size()), prefix));
  }
}

}  // namespace
}  // namespace kl
