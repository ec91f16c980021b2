#pragma once
// What form storage reports, shown on the screen: the boxes and progress lines the user
// sees while storage works, for as long as the user is to see them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

  // Pack: rows 9 to 24 kept, a box over rows 11 to 13, columns 5 to 75, and
  // "Packing TITLE - Record t  of  n" centred on row 12 (shown like the index build's);
  // row 12 is blanked before each index is built. The refusal names the form in a box
  // over the progress and waits for a key.
  void packBegins() override;
  void packingRecord(std::string_view title, int64_t record, int64_t count) override;
  void packRebuildsIndex() override;
  void packEnds() override;
  void waitForFile(std::string_view file, int milliseconds) override;
  void packRefused(std::string_view title) override;

  // Auto pack: rows 6 to 18, columns 8 to 74 kept, a box over rows 9 to 15, columns 10 to
  // 70; each form's heading centred on row 10 and the caption on row 12 for half a second,
  // the counts on row 12 (a second after the last), each index's caption on row 14 for a
  // second. A missing definition is named in a box on row 7 until a key is pressed.
  void autoPackBegins() override;
  void autoPackChecks(std::string_view title) override;
  void autoPackCounts(int64_t record, int64_t count, int64_t deleted, int percent) override;
  void autoPackChecksIndex(std::string_view fieldName) override;
  void autoPackEnds() override;
  void autoPackStops(std::string_view definitionFile) override;

  // Recovery: rows 5 to 12, columns 12 to 70 kept; the reformat's three lines in a box
  // over rows 6 to 10, columns 15 to 65, the repacks' two lines in one over rows 6 to 9,
  // each with a beep and shown for three seconds. Its failures are shown until a key is
  // pressed.
  void reformatUndone(std::string_view base) override;
  void repackingBegins() override;
  void repacking(std::string_view base) override;
  void recoveryEnds() override;
  void reformatUnnamed() override;
  void recoveryFailed(std::string_view file) override;

 private:
  struct Kept {
    int top, left;
    std::string cells;
  };
  void keep(int top, int left, int bottom, int right);
  void putBack();
  void showProgress(int row, const std::string& text, bool first);
  void showFor(int milliseconds);
  // A warning box over the given rows, the lines centred in it, with a beep, until a key.
  void warn(int top, const std::vector<std::string>& lines);
  std::string text(int line);  // of the message file's storage block

  SystemState& state_;
  std::string textsFile_;           // the message file the texts were read from
  std::vector<std::string> texts_;  // its storage block
  int64_t lastPresent_ = 0;         // when a long job last showed the screen
  std::vector<Kept> kept_;          // the screen under each box shown, the last one last
};

}  // namespace kl
