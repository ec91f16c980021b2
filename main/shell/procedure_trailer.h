#pragma once
// The last 22 bytes of a procedure file <base>.PRO:
//
//   OFFSET  SIZE  MEANING
//        0     2  INTEGER output destination (OutputDestination)
//        2    20  title, padded with blanks; the runtime never reads it
//
// The menu loop reads the destination before a run; the procedure reader reads both.
#include <string>

#include "platform/file_system.h"

namespace kl {

enum OutputDestination { kOutputToScreen = 1, kOutputToPrinter = 2, kOutputAsked = 3, kOutputToDisk = 4 };

constexpr int kProcedureTrailerSize = 22;

struct ProcedureTrailer {
  int destination = kOutputToDisk;
  std::string title = std::string(20, ' ');
};

// A file shorter than the trailer has destination 4 (disk only), as the menu loop takes
// an empty procedure file, and a blank title.
ProcedureTrailer readProcedureTrailer(File& file);

}  // namespace kl
