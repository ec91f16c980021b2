// Node memory: blocks that do not overlap, taken again once given back, of any size.
#include "main/storage/node_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

namespace kl {
namespace {

TEST(NodeMemory, BlocksAreApartAndComeBackForTheNextTake) {
  for (size_t size : {NodeMemory::kBlockBytes, size_t(700 * 1024), size_t(3 * 1024 * 1024)}) {
    NodeMemory memory(8 * NodeMemory::kBlockBytes, size);
    size_t bytes = memory.blockBytes();
    std::vector<char*> blocks;
    for (int i = 0; i < 70; ++i) {
      blocks.push_back(memory.take());
      std::memset(blocks.back(), i, bytes);
    }
    for (size_t i = 0; i < blocks.size(); ++i) {
      char* b = blocks[i];
      ASSERT_TRUE(std::all_of(b, b + bytes, [&](char c) { return c == char(i); })) << size << " block " << i;
    }
    std::set<char*> distinct(blocks.begin(), blocks.end());
    EXPECT_EQ(distinct.size(), blocks.size());
    memory.give(blocks[5]);
    EXPECT_EQ(memory.take(), blocks[5]);
    for (char* b : blocks) memory.give(b);
    memory.give(nullptr);
    std::memset(memory.take(), 1, bytes);  // after every piece but the kept ones went back
  }
}

}  // namespace
}  // namespace kl
