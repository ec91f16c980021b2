/*
 * Checks how typed text becomes a field's stored bytes: text is padded or cut to the field length,
 * blank numbers and dates stay blank, and impossible dates or times give no value.
 */
#include "main/formula/stored_value.h"

#include <gtest/gtest.h>

#include "main/console/system_state.h"
#include "main/storage/field_descriptor.h"
#include "platform/bytes.h"

namespace kl {
namespace {

FieldDescriptor fieldOf(const std::string& type, int length = 8) {
  FieldDescriptor f;
  f.typeName = type;
  f.keyClass = keyClassOf(type);
  f.length = static_cast<int16_t>(length);
  return f;
}

TEST(StoredValueTest, FromTypedTexts) {
  Settings s;
  EXPECT_EQ(storedValueFromText(fieldOf("TEXT", 5), "ab", s), "ab   ");
  EXPECT_EQ(storedValueFromText(fieldOf("TEXT", 2), "abc", s), "ab");
  EXPECT_EQ(storedValueFromText(fieldOf("INTEGER"), "   ", s), std::string(8, ' '));
  EXPECT_EQ(storedValueFromText(fieldOf("FIXED POINT"), "1,234.5", s), doubleBytes(1234.5));
  EXPECT_EQ(storedValueFromText(fieldOf("DATE"), "  /  /  ", s), std::string(8, ' '));
  EXPECT_EQ(storedValueFromText(fieldOf("DATE"), "01/01/81", s), doubleBytes(1));
  EXPECT_EQ(storedValueFromText(fieldOf("DATE"), "31/02/81", s), std::nullopt);
  // 12 * 3600 + 34 * 60 + 56 = 45296 seconds since midnight.
  EXPECT_EQ(storedValueFromText(fieldOf("TIME"), "12:34:56", s), doubleBytes(45296));
  EXPECT_EQ(storedValueFromText(fieldOf("TIME"), "24:00:00", s), std::nullopt);
  // From here point and comma swap roles and the month comes first, so cases for the default
  // settings belong above. Year 80 means 2080: 100 years from 1981 with 25 leap days give day
  // 36525.
  s.numberFormat = 2;
  s.dateOrder = "US";
  EXPECT_EQ(storedValueFromText(fieldOf("FLOATING PT"), "1.234,5", s), doubleBytes(1234.5));
  EXPECT_EQ(storedValueFromText(fieldOf("DATE"), "12/31/80", s), doubleBytes(36525));
}

}  // namespace
}  // namespace kl
