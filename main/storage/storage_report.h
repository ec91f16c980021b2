#pragma once
// What form storage must tell the user. Storage never draws on the screen nor waits for a
// key: it reports through this interface, which the shell implements for the screen and
// the tools for standard error. The screen decides how long a report stays: the pauses
// of pack, auto pack and recovery are the screen's, so a report that shows nothing
// (a tool's, a test's) lets the work run at full speed.
//
// Failures every report must deal with are pure; the progress of long work is shown by
// the reports that want to, and ignored by the others.
#include <cstdint>
#include <string_view>

namespace kl {

class StorageReport {
 public:
  virtual ~StorageReport() = default;

  // An index file is damaged, or does not hold the entry a change expected to find. The
  // operation has left the file as it was; packing the form rebuilds it.
  virtual void inconsistentIndex(std::string_view indexFile) = 0;

  // An index build has come to record `record` (1-based) of the `count` records of the
  // data file, indexing the named field (as stored, trailing blanks included).
  virtual void indexingRecord(std::string_view fieldName, int64_t record, int64_t count) = 0;

  // "Rebuild Directories" begins, under the caption the message file gives it, and then
  // lists, one after the other, the files whose titles it has read.
  virtual void rebuildingDirectories(std::string_view caption) = 0;
  virtual void listingTitle(std::string_view title) = 0;

  // A pack of one form: it begins, copies record `record` of `count` (the title is the
  // caller's, quotes included), then rebuilds each index (each build reports through
  // indexingRecord after packRebuildsIndex), and ends. Begins and ends come in pairs.
  virtual void packBegins() {}
  virtual void packingRecord(std::string_view /*title*/, int64_t /*record*/, int64_t /*count*/) {}
  virtual void packRebuildsIndex() {}
  virtual void packEnds() {}
  // The data file could not be renamed; storage tries again once the report has let
  // this many milliseconds pass (another program may hold the file for a moment).
  virtual void waitForFile(std::string_view /*file*/, int /*milliseconds*/) {}
  // The pack of the form with this title gives up, its files as they were: the data file
  // cannot be renamed, or an interrupted pack's old data is still there.
  virtual void packRefused(std::string_view title) = 0;

  // Auto pack: it begins, checks each form of the form directory in turn (its title as
  // stored, without quotes), counts its records (deleted so far, and the percentage of
  // deleted records so far, rounded), checks each index by its field's name, and ends.
  virtual void autoPackBegins() {}
  virtual void autoPackChecks(std::string_view /*title*/) {}
  virtual void autoPackCounts(int64_t /*record*/, int64_t /*count*/, int64_t /*deleted*/, int /*percent*/) {}
  virtual void autoPackChecksIndex(std::string_view /*fieldName*/) {}
  virtual void autoPackEnds() {}
  // Auto pack stops: the definition file of a form it lists is missing or empty.
  virtual void autoPackStops(std::string_view definitionFile) = 0;

  // Start-up recovery. An interrupted reformat is undone: the form's old design and data
  // are put back. Interrupted packs are done again, one form after the other, between
  // repackingBegins and recoveryEnds (the reformat ends with recoveryEnds as well).
  virtual void reformatUndone(std::string_view /*base*/) {}
  virtual void repackingBegins() {}
  virtual void repacking(std::string_view /*base*/) {}
  virtual void recoveryEnds() {}
  // The files of an interrupted reformat are there, but nothing names its form: they are
  // left as they are.
  virtual void reformatUnnamed() = 0;
  // A delete, rename or pack of recovery failed on this file; recovery went on with the
  // rest and leaves the file for the next start to try again.
  virtual void recoveryFailed(std::string_view file) = 0;
};

// Reports the beginning of a piece of work now and its end when it goes out of scope,
// however the work ends: ReportedWork box(report, &StorageReport::packBegins,
// &StorageReport::packEnds).
class ReportedWork {
 public:
  using Report = void (StorageReport::*)();
  ReportedWork(StorageReport& report, Report begins, Report ends) : report_(report), ends_(ends) {
    (report_.*begins)();
  }
  ~ReportedWork() { (report_.*ends_)(); }
  ReportedWork(const ReportedWork&) = delete;
  ReportedWork& operator=(const ReportedWork&) = delete;

 private:
  StorageReport& report_;
  Report ends_;
};

}  // namespace kl
