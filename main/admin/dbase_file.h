#pragma once
// The header of a dBASE file (.DBF), as far as import reads it:
//
//   OFFSET  SIZE  MEANING
//        8     2  INTEGER: header length H, where the records start
//       32  32xn  field descriptors, ended by byte 13 at an offset that is a multiple of 32
//
//   Descriptor:  0  11  field name, ended by a zero byte
//               11   1  type letter (C character, N numeric, F floating, D date, L logical, M memo)
//               16   1  field length
//               17   1  decimal count
//
// Each record is a deletion flag byte followed by the fields in descriptor order, so its
// length is 1 + the sum of the field lengths; the record count is what the file holds
// from H on (the header's own record count is not trusted).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace kl {

struct DbaseField {
  std::string name;
  char type = 'C';
  int length = 0;
  int decimals = 0;
  int offset = 0;  // in the record, after the deletion flag
};

struct DbaseHeader {
  uint64_t headerLength = 0;
  int recordLength = 1;
  std::vector<DbaseField> fields;
  int64_t recordCount = 0;
};

// Nothing when the file is no dBASE file: no descriptor terminator, or records that
// would start past the end of the file.
std::optional<DbaseHeader> readDbaseHeader(File& file);

}  // namespace kl
