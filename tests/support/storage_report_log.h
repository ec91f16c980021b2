/*
 * Turns each storage report into text in one of four lists, so that a test can compare them with
 * what it expects. Index and title reports have lists of their own; pack, auto pack and recovery
 * share events, which therefore shows their order relative to each other. Every report is recorded
 * first and then handed to the second report, if one is set.
 */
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
  // Pack, auto pack and recovery, one line per report ("packRefused TITLE", ...); the
  // record-by-record progress of pack and auto pack only as its last record.
  std::vector<std::string> events;
  // Null means record only. The log does not own the report, which must stay alive while reports
  // still come in.
  StorageReport* passOn = nullptr;

  void inconsistentIndex(std::string_view indexFile) override {
    // Copies the text, since a view need not outlive the call.
    inconsistentIndexes.emplace_back(indexFile);
    if (passOn) passOn->inconsistentIndex(indexFile);
  }
  void indexingRecord(std::string_view fieldName, int64_t record, int64_t count) override {
    progress.push_back(std::string(fieldName) + " " + std::to_string(record) + "/" + std::to_string(count));
    if (passOn) passOn->indexingRecord(fieldName, record, count);
  }
  void rebuildingDirectories(std::string_view caption) override {
    // Captions and titles go into the same list, so a caption marks where its titles begin.
    titles.emplace_back(caption);
    if (passOn) passOn->rebuildingDirectories(caption);
  }
  void listingTitle(std::string_view title) override {
    titles.emplace_back(title);
    if (passOn) passOn->listingTitle(title);
  }

  void packBegins() override {
    note("packBegins", [&](StorageReport& r) { r.packBegins(); });
  }
  void packingRecord(std::string_view title, int64_t record, int64_t count) override {
    // For three records, the calls for 1 and 2 leave no event and the third adds "packed TITLE 3".
    // The report behind still gets all three calls.
    if (record == count) events.push_back("packed " + std::string(title) + " " + std::to_string(count));
    if (passOn) passOn->packingRecord(title, record, count);
  }
  void packRebuildsIndex() override {
    note("packRebuildsIndex", [&](StorageReport& r) { r.packRebuildsIndex(); });
  }
  void packEnds() override {
    note("packEnds", [&](StorageReport& r) { r.packEnds(); });
  }
  void waitForFile(std::string_view file, int ms) override {
    // The waiting time is passed on but left out of the event, so expected lists do not depend on
    // it.
    note("waitForFile " + std::string(file), [&](StorageReport& r) { r.waitForFile(file, ms); });
  }
  void packRefused(std::string_view title) override {
    note("packRefused " + std::string(title), [&](StorageReport& r) { r.packRefused(title); });
  }
  void autoPackBegins() override {
    note("autoPackBegins", [&](StorageReport& r) { r.autoPackBegins(); });
  }
  void autoPackChecks(std::string_view title) override {
    note("autoPackChecks " + std::string(title), [&](StorageReport& r) { r.autoPackChecks(title); });
  }
  void autoPackCounts(int64_t record, int64_t count, int64_t deleted, int percent) override {
    // Only the last record carries the final totals: 10 records with 4 deleted and percent 40 give
    // "counted 10 4 40%". The percentage is the caller's figure, not worked out here.
    if (record == count)
      events.push_back("counted " + std::to_string(count) + " " + std::to_string(deleted) + " " +
                       std::to_string(percent) + "%");
    if (passOn) passOn->autoPackCounts(record, count, deleted, percent);
  }
  void autoPackChecksIndex(std::string_view field) override {
    note("autoPackChecksIndex " + std::string(field), [&](StorageReport& r) { r.autoPackChecksIndex(field); });
  }
  void autoPackEnds() override {
    note("autoPackEnds", [&](StorageReport& r) { r.autoPackEnds(); });
  }
  void autoPackStops(std::string_view file) override {
    note("autoPackStops " + std::string(file), [&](StorageReport& r) { r.autoPackStops(file); });
  }
  void reformatUndone(std::string_view base) override {
    note("reformatUndone " + std::string(base), [&](StorageReport& r) { r.reformatUndone(base); });
  }
  void repackingBegins() override {
    note("repackingBegins", [&](StorageReport& r) { r.repackingBegins(); });
  }
  void repacking(std::string_view base) override {
    note("repacking " + std::string(base), [&](StorageReport& r) { r.repacking(base); });
  }
  void recoveryEnds() override {
    note("recoveryEnds", [&](StorageReport& r) { r.recoveryEnds(); });
  }
  void reformatUnnamed() override {
    note("reformatUnnamed", [&](StorageReport& r) { r.reformatUnnamed(); });
  }
  void recoveryFailed(std::string_view file) override {
    note("recoveryFailed " + std::string(file), [&](StorageReport& r) { r.recoveryFailed(file); });
  }

 private:
  // Shared path of the reports that always leave an event. The lambdas capture the caller's
  // arguments by reference, which works because note calls them before it returns and never stores
  // them.
  template <typename PassOn>
  void note(std::string event, PassOn passOnTo) {
    events.push_back(std::move(event));
    if (passOn) passOnTo(*passOn);
  }
};

}  // namespace kl::testing
