/*
 * Hands out files that report each write to the file system that opened them, which throws a
 * disk-full error from the chosen write on. Reading goes on working after that, while removing and
 * renaming are refused too.
 */
#include "tests/storage/failing_file_system.h"

#include "platform/run_time_error.h"

namespace kl::testing {

namespace {

class FailingFile : public File {
 public:
  // Keeps a reference to its owner, which must therefore outlive every file it opened.
  FailingFile(std::unique_ptr<File> inner, FailingFileSystem& owner) : inner_(std::move(inner)), owner_(owner) {}
  std::string readAt(uint64_t pos, size_t n) override { return inner_->readAt(pos, n); }
  void writeAt(uint64_t pos, std::string_view bytes) override {
    // Counting comes first because it may throw; the failing write then leaves the inner file
    // untouched.
    owner_.countWrite();
    inner_->writeAt(pos, bytes);
  }
  uint64_t size() override { return inner_->size(); }

 private:
  std::unique_ptr<File> inner_;
  FailingFileSystem& owner_;
};

}  // namespace

void FailingFileSystem::countWrite() {
  // Failed writes count as well. With failFromWrite(3), writes 1 and 2 pass, and the third raises
  // the count to 3 and throws, as does each later one.
  ++writes_;
  if (failed()) throw RunTimeError(kDiskFull, "injected failure at write " + std::to_string(writes_));
}

std::unique_ptr<File> FailingFileSystem::open(std::string_view name, OpenMode mode) {
  return std::make_unique<FailingFile>(inner_.open(name, mode), *this);
}

// Once the failure struck, nothing more reaches the disk: the program has stopped.
void FailingFileSystem::remove(std::string_view name) {
  if (failed()) throw RunTimeError(kDiskFull, "after the injected failure");
  inner_.remove(name);
}

void FailingFileSystem::rename(std::string_view from, std::string_view to) {
  if (failed()) throw RunTimeError(kDiskFull, "after the injected failure");
  inner_.rename(from, to);
}

}  // namespace kl::testing
