#pragma once
// The texts of the entry screen: the entry-screen block of the message file, which the
// menu loop loads into the shared message table before it opens the screen.
#include <string>

#include "main/console/system_state.h"

namespace kl {

class EntryTexts {
 public:
  explicit EntryTexts(const SystemState& state) : messages_(state.messages) {}
  // Message k (from 1); empty when the block does not have it.
  std::string line(int k) const {
    return k >= 1 && static_cast<size_t>(k) <= messages_.size() ? messages_[static_cast<size_t>(k) - 1] : "";
  }

 private:
  const std::vector<std::string>& messages_;
};

}  // namespace kl
