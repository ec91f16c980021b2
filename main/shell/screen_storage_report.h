#pragma once
// What form storage reports, shown on the screen: the boxes and progress lines the user
// sees while storage works.
#include <cstdint>
#include <string_view>

#include "main/storage/storage_report.h"

namespace kl {

struct SystemState;

class ScreenStorageReport : public StorageReport {
 public:
  explicit ScreenStorageReport(SystemState& state) : state_(state) {}

  // Beeps and shows "Inconsistent Index - Please Repack this Form OK!" with the file's
  // name under it in a message box over rows 11 to 13, waits for a key and puts the
  // screen back.
  void inconsistentIndex(std::string_view indexFile) override;
  // "Indexing "NAME" - Record i of n" centred on row 12, in the colours of whatever box
  // the caller has put round it; the screen is sent to the terminal for the first record
  // and then at most every 100 ms, so a long build is not slowed by the terminal.
  void indexingRecord(std::string_view fieldName, int64_t record, int64_t count) override;
  // The box over rows 8 to 14, columns 20 to 60, with the caption (at most 37 characters)
  // centred on row 10, and each title centred on row 12.
  void rebuildingDirectories(std::string_view caption) override;
  void listingTitle(std::string_view title) override;

 private:
  SystemState& state_;
  int64_t lastPresent_ = 0;  // when a build last showed the screen
};

}  // namespace kl
