#pragma once
// A dBASE III table (version byte 3, code page 437 marked in the language byte):
//
//   OFFSET / SIZE   MEANING
//   0 / 1           3: dBASE III without memo
//   1 / 3           date of last update: year - 1900, month, day
//   4 / 4           LONG number of records
//   8 / 2           INTEGER header length: 32 + 32 x fields + 1
//   10 / 2          INTEGER record length: 1 + the field lengths
//   29 / 1          language driver: 1, code page 437
//   32 / 32 x n     fields: name (11, NUL padded), type (C, N, D), 4 reserved, length,
//                   decimals, 14 reserved
//   then            0x0D; the records, each a deletion flag (' ' or '*') and its fields;
//                   0x1A at the end
#include <cstdint>
#include <string>
#include <vector>

namespace kl::design {

struct DbfField {
  std::string name;  // at most 10 characters
  char type = 'C';
  int length = 1;
  int decimals = 0;
};

// values: per record, per field, exactly the field's length (texts padded, numbers right
// aligned, dates YYYYMMDD).
std::string dbfFileBytes(const std::vector<DbfField>& fields, const std::vector<std::vector<std::string>>& records,
                         int year, int month, int day);

}  // namespace kl::design
