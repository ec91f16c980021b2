#pragma once
// The integrity check of a data directory: every file read as the system reads it, and
// each problem found named with the file it is in and what repairs it. Nothing is changed.
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace kl::design {

// What puts a problem right, in the order kldesign repair does it.
enum class Remedy {
  None,         // nothing automatic: the problem is named, the files are left alone
  Recovery,     // start-up recovery finishes or undoes the interrupted work
  Pack,         // packing the form builds its indexes afresh from its data
  Directories,  // the directory files are listed anew from the files on disk
  DropImage,    // the prepared image is deleted; the form is prepared afresh when opened
};

struct Problem {
  std::string file;  // the file the problem is in
  std::string what;
  Remedy remedy = Remedy::None;
  std::string form;  // the base name of the form to pack (Remedy::Pack), or empty
};

struct CheckResult {
  std::vector<Problem> problems;
  // Forms whose data file cannot be read whole, or whose records are not all marked live or
  // deleted: a pack could lose records, so repair leaves them alone.
  std::vector<std::string> untouchable;
};

// Throws RunTimeError when the directory itself cannot be read.
CheckResult checkDataDirectory(FileSystem& files);

// What repairs the problem, for the report: "kldesign repair", or what a person must do.
std::string remedyText(const Problem& problem);

}  // namespace kl::design
