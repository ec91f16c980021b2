#pragma once
// What form storage reports while the designer writes a data directory, on standard
// error. Only what went wrong is written there: a build's progress is not reported.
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

  int inconsistentIndexes() const { return inconsistentIndexes_; }

 private:
  std::ostream& out_;
  int inconsistentIndexes_ = 0;
};

}  // namespace kl::design
