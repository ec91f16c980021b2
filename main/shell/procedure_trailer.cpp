/*
 * Reads the fixed block at the end of a procedure file in one piece and splits it into destination
 * and title.
 */
#include "main/shell/procedure_trailer.h"

#include "platform/bytes.h"

namespace kl {

ProcedureTrailer readProcedureTrailer(File& file) {
  ProcedureTrailer trailer;
  uint64_t size = file.size();
  // The size is unsigned: for a shorter file the subtraction below would wrap round to a huge
  // offset.
  if (size < kProcedureTrailerSize) return trailer;
  std::string bytes = file.readAt(size - kProcedureTrailerSize, kProcedureTrailerSize);
  trailer.destination = getInteger(bytes, 0);
  trailer.title = bytes.substr(2, 20);
  return trailer;
}

}  // namespace kl
