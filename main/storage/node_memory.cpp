#include "main/storage/node_memory.h"

namespace kl {

std::unique_ptr<char[]> NodeMemory::take() {
  if (spare_.empty()) return std::make_unique_for_overwrite<char[]>(kBlockBytes);
  std::unique_ptr<char[]> block = std::move(spare_.back());
  spare_.pop_back();
  return block;
}

void NodeMemory::give(std::unique_ptr<char[]> block) {
  if (block && spare_.size() < keep_) spare_.push_back(std::move(block));
}

}  // namespace kl
