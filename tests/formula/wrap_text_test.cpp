#include "main/formula/wrap_text.h"

#include <gtest/gtest.h>

namespace kl {
namespace {

TEST(WrapTextTest, MovesTheLastWordAndHonoursCarriageReturns) {
  EXPECT_EQ(wrapText("abc defghij", 8, 2), "abc     defghij ");
  EXPECT_EQ(wrapText("ab\rcd", 4, 3), "ab  cd      ");
  EXPECT_EQ(wrapText("", 3, 2), "      ");
  // A word longer than the line stays where it is.
  EXPECT_EQ(wrapText("abcdefgh", 4, 2), "abcdefgh");
  // The last line keeps its word.
  EXPECT_EQ(wrapText("ab cd", 5, 1), "ab cd");
}

}  // namespace
}  // namespace kl
