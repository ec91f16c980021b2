/*
 * Assembles a whole dBASE III table in one string; values are joined without a check of their
 * width, so one of the wrong length would shift all that follows it.
 */
#include "tools/kldesign/dbf_file.h"

#include "platform/bytes.h"

namespace kl::design {

std::string dbfFileBytes(const std::vector<DbfField>& fields, const std::vector<std::vector<std::string>>& records,
                         int year, int month, int day) {
  // Starts at 1 for the deletion flag: fields of 10 and 5 characters give records of 16 bytes.
  int recordLength = 1;
  for (const DbfField& f : fields) recordLength += f.length;
  std::string out(32, '\0');
  out[0] = 3;
  out[1] = char(year - 1900);
  out[2] = char(month);
  out[3] = char(day);
  out.replace(4, 4, longBytes(int32_t(records.size())));
  // This is also where the first record starts: with two fields, 32 + 64 + 1 = 97.
  out.replace(8, 2, integerBytes(int(32 + 32 * fields.size() + 1)));
  out.replace(10, 2, integerBytes(recordLength));
  out[29] = 1;
  for (const DbfField& f : fields) {
    std::string d(32, '\0');
    d.replace(0, f.name.size(), f.name);
    d[11] = f.type;
    d[16] = char(uint8_t(f.length));
    d[17] = char(uint8_t(f.decimals));
    out += d;
  }
  out += '\x0D';
  for (const std::vector<std::string>& record : records) {
    out += ' ';
    for (const std::string& value : record) out += value;
  }
  out += '\x1A';
  return out;
}

}  // namespace kl::design
