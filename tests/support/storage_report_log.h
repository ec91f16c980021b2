#pragma once
// A storage report that keeps what storage reported, for tests to read; it can pass
// everything on to another report as well (the screen, in the screen tests).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "main/storage/storage_report.h"

namespace kl::testing {

class StorageReportLog : public StorageReport {
 public:
  std::vector<std::string> inconsistentIndexes;  // the files named, in order
  std::vector<std::string> progress;             // "NAME 3/10" per indexed record
  std::vector<std::string> titles;               // the caption, then every title listed
  StorageReport* passOn = nullptr;

  void inconsistentIndex(std::string_view indexFile) override {
    inconsistentIndexes.emplace_back(indexFile);
    if (passOn) passOn->inconsistentIndex(indexFile);
  }
  void indexingRecord(std::string_view fieldName, int64_t record, int64_t count) override {
    progress.push_back(std::string(fieldName) + " " + std::to_string(record) + "/" + std::to_string(count));
    if (passOn) passOn->indexingRecord(fieldName, record, count);
  }
  void rebuildingDirectories(std::string_view caption) override {
    titles.emplace_back(caption);
    if (passOn) passOn->rebuildingDirectories(caption);
  }
  void listingTitle(std::string_view title) override {
    titles.emplace_back(title);
    if (passOn) passOn->listingTitle(title);
  }
};

}  // namespace kl::testing
