#pragma once
// A File over bytes in memory, so the file codecs read with the system's own readLine.
#include <string>

#include "platform/file_system.h"

namespace kl::design {

class MemoryFile : public File {
 public:
  explicit MemoryFile(std::string bytes) : bytes_(std::move(bytes)) {}
  std::string readAt(uint64_t pos, size_t n) override {
    if (pos >= bytes_.size()) return "";
    return bytes_.substr(pos, n);
  }
  void writeAt(uint64_t pos, std::string_view bytes) override {
    if (bytes_.size() < pos + bytes.size()) bytes_.resize(pos + bytes.size(), '\0');
    bytes_.replace(pos, bytes.size(), bytes);
  }
  uint64_t size() override { return bytes_.size(); }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace kl::design
