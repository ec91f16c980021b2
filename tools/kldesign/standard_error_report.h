#pragma once
// What form storage reports while the designer works on a data directory, on standard
// error: what went wrong, and what recovery of interrupted work did. A build's progress
// is not reported.
#include <ostream>
#include <string_view>

#include "main/storage/storage_report.h"

namespace kl::design {

class StandardErrorReport : public StorageReport {
 public:
  // out: standard error, or a stream a test reads.
  explicit StandardErrorReport(std::ostream& out);

  // "kldesign: inconsistent index file NAME", and counted: a build that meets one fails.
  void inconsistentIndex(std::string_view indexFile) override;
  void indexingRecord(std::string_view, int64_t, int64_t) override {}
  void rebuildingDirectories(std::string_view) override {}
  void listingTitle(std::string_view) override {}

  // The pause before a rename is tried again passes for real.
  void waitForFile(std::string_view file, int milliseconds) override;
  void packRefused(std::string_view title) override;
  void autoPackStops(std::string_view definitionFile) override;
  void reformatUndone(std::string_view base) override;
  void repacking(std::string_view base) override;
  void reformatUnnamed() override;
  void recoveryFailed(std::string_view file) override;

  int inconsistentIndexes() const { return inconsistentIndexes_; }

 private:
  void say(std::string_view text);

  std::ostream& out_;
  int inconsistentIndexes_ = 0;
};

}  // namespace kl::design
