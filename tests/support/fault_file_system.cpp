/*
 * Stands between a test and the real disk and throws a planned fault before the call that should
 * fail gets through. Files opened here come back wrapped, so their reads and writes return to the
 * same two checks, beforeRead and beforeChange, and share one set of counters with the directory
 * operations. A simulated crash sticks: once thrown, both checks and open keep throwing it.
 */
#include "tests/support/fault_file_system.h"

#include "platform/run_time_error.h"

namespace kl::testing {

namespace {

class FaultFile : public File {
 public:
  FaultFile(std::unique_ptr<File> inner, FaultFileSystem& fs, std::string name)
      : inner_(std::move(inner)), fs_(fs), name_(std::move(name)) {}

  std::string readAt(uint64_t pos, size_t n) override {
    fs_.beforeRead(name_);
    return inner_->readAt(pos, n);
  }
  void writeAt(uint64_t pos, std::string_view bytes) override {
    fs_.beforeChange(name_);
    inner_->writeAt(pos, bytes);
  }
  // Neither counted nor failed, so it answers even after a simulated crash.
  uint64_t size() override { return inner_->size(); }

 private:
  std::unique_ptr<File> inner_;
  // A reference back for the counters: the file system must outlive the files it opened.
  FaultFileSystem& fs_;
  std::string name_;
};

}  // namespace

void FaultFileSystem::makeReadOnly(const std::string& name, int error) {
  readOnly_.insert(disk_.hostPath(name));
  readOnlyError_ = error;
}

void FaultFileSystem::failNextReadOf(const std::string& name, int error) {
  unreadable_ = disk_.hostPath(name);
  unreadableError_ = error;
}

bool FaultFileSystem::isReadOnly(std::string_view name) { return readOnly_.count(disk_.hostPath(name)) > 0; }

void FaultFileSystem::beforeChange(std::string_view what) {
  if (crashed_) throw SimulatedCrash{changes_ + 1};
  // With crashAfter_ 3, changes 1 to 3 pass and the fourth throws with change 4, while changes_
  // stays 3; -1 switches this off.
  if (crashAfter_ >= 0 && changes_ >= crashAfter_) {
    crashed_ = true;
    throw SimulatedCrash{changes_ + 1};
  }
  ++changes_;
  // The failed change has already been counted, so with failChange_ 2 a retry is change 3 and goes
  // through.
  if (changes_ == failChange_) throw RunTimeError(changeError_, "injected failure writing " + std::string(what));
}

void FaultFileSystem::beforeRead(std::string_view what) {
  if (crashed_) throw SimulatedCrash{changes_ + 1};
  ++reads_;
  if (reads_ == failRead_) throw RunTimeError(readError_, "injected failure reading " + std::string(what));
  if (!unreadable_.empty() && disk_.hostPath(what) == unreadable_) {
    // Cleared before the throw, so the fault strikes once and a second read succeeds.
    unreadable_.clear();
    throw RunTimeError(unreadableError_, "injected failure reading " + std::string(what));
  }
}

std::unique_ptr<File> FaultFileSystem::open(std::string_view name, OpenMode mode) {
  if (crashed_) throw SimulatedCrash{changes_ + 1};
  // Tested before beforeChange, so a refused open does not use up a change number.
  if (mode != OpenMode::Read && isReadOnly(name)) throw RunTimeError(readOnlyError_, "read-only: " + std::string(name));
  // Creating or emptying a file changes the disk; opening an existing one does not.
  if (mode == OpenMode::Create || (mode == OpenMode::ReadWrite && !disk_.exists(name))) beforeChange(name);
  return std::make_unique<FaultFile>(disk_.open(name, mode), *this, std::string(name));
}

void FaultFileSystem::remove(std::string_view name) {
  if (isReadOnly(name)) throw RunTimeError(readOnlyError_, "read-only: " + std::string(name));
  beforeChange(name);
  disk_.remove(name);
}

void FaultFileSystem::rename(std::string_view from, std::string_view to) {
  if (isReadOnly(from)) throw RunTimeError(readOnlyError_, "read-only: " + std::string(from));
  beforeChange(from);
  disk_.rename(from, to);
}

void FaultFileSystem::makeDirectory(std::string_view name) {
  beforeChange(name);
  disk_.makeDirectory(name);
}

void FaultFileSystem::removeDirectory(std::string_view name) {
  beforeChange(name);
  disk_.removeDirectory(name);
}

}  // namespace kl::testing
