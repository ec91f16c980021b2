/*
 * Turns the storage code's callbacks into lines of text on the stream given at construction. The
 * messages all pass through say, which adds the program's prefix and converts to UTF-8, so callers
 * hand over unconverted names. Only inconsistent indexes are also counted, for the caller to ask
 * about afterwards.
 */
#include "tools/kldesign/standard_error_report.h"

#include <chrono>
#include <string>
#include <thread>

#include "platform/code_page.h"

namespace kl::design {

// Only a reference is kept, so the stream must outlive this object.
StandardErrorReport::StandardErrorReport(std::ostream& out) : out_(out) {}

void StandardErrorReport::say(std::string_view text) {
  out_ << "kldesign: " << toUtf8(text) << "\n";
  // Flushed per message, so a line is passed on even if the stream is buffered and the work stops
  // later.
  out_.flush();
}

void StandardErrorReport::inconsistentIndex(std::string_view indexFile) {
  say("inconsistent index file " + std::string(indexFile));
  ++inconsistentIndexes_;
}

void StandardErrorReport::waitForFile(std::string_view, int milliseconds) {
  // Blocks the calling thread for the whole time.
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void StandardErrorReport::packRefused(std::string_view title) {
  say("cannot pack " + std::string(title) +
      ": its data file cannot be renamed, or an interrupted pack left its old data");
}

void StandardErrorReport::autoPackStops(std::string_view definitionFile) {
  say("the form definition " + std::string(definitionFile) + " is missing");
}

void StandardErrorReport::reformatUndone(std::string_view base) {
  say("a reformat of " + std::string(base) + " was interrupted: its previous design and records are put back");
}

void StandardErrorReport::repacking(std::string_view base) {
  say("a pack of " + std::string(base) + " was interrupted: it is packed again");
}

void StandardErrorReport::reformatUnnamed() {
  say("a reformat was interrupted, but RECOVER.INF does not name its form; its files are left as they are");
}

void StandardErrorReport::recoveryFailed(std::string_view file) {
  say("recovery of interrupted work could not change the file " + std::string(file));
}

}  // namespace kl::design
