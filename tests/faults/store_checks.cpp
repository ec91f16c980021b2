/*
 * Steps through a directory file in records of fixed length and describes a partial last record or
 * neighbouring titles in the wrong order.
 */
#include "tests/faults/store_checks.h"

#include "platform/bytes.h"

namespace kl::testing {

std::vector<std::string> directoryFaults(std::string_view bytes, int recordLength) {
  std::vector<std::string> faults;
  size_t length = size_t(recordLength);
  if (bytes.size() % length) faults.push_back("a partial record at the end");
  for (size_t at = length; at + length <= bytes.size(); at += length) {
    // Only the first 20 bytes count, without regard to case; equal neighbours pass.
    if (upperCase(bytes.substr(at - length, 20)) > upperCase(bytes.substr(at, 20)))
      faults.push_back("entry " + std::to_string(at / length + 1) + " is out of order");
  }
  return faults;
}

}  // namespace kl::testing
