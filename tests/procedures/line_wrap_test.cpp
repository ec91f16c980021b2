// WRITE ... LINE_LEN: where a text is broken into lines.
#include "main/procedures/line_wrap.h"

#include <gtest/gtest.h>

namespace kl {
namespace {

// The expected result is one string with CR LF closing each output line, so a case fixes both
// where a break falls and which spaces survive it.
struct WrapCase {
  const char* name;
  const char* text;
  int width;
  const char* lines;
};
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class LineWrap : public ::testing::TestWithParam<WrapCase> {};

// At width 9 "one two three" would be cut after "one two t", so the break goes back behind the
// last space, and that space stays on the first line. Spaces lying at the break itself are
// dropped: "abc   de" at width 5 gives "abc" and "de".
TEST_P(LineWrap, BreaksAsWriteDoes) { EXPECT_EQ(wrapLines(GetParam().text, GetParam().width), GetParam().lines); }

// The case name becomes the test's suffix, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineWrap,
    ::testing::Values(WrapCase{"short_text_gets_its_line_end", "abc", 10, "abc\r\n"},
                      WrapCase{"empty_text_is_one_empty_line", "", 10, "\r\n"},
                      WrapCase{"exactly_full", "abcde", 5, "abcde\r\n"},
                      WrapCase{"space_at_the_break_ends_the_line", "abcde fg", 5, "abcde\r\nfg\r\n"},
                      WrapCase{"trailing_spaces_go_with_it", "abc   de", 5, "abc\r\nde\r\n"},
                      WrapCase{"word_moves_on_after_the_last_space", "one two three", 9, "one two \r\nthree\r\n"},
                      WrapCase{"no_space_moves_only_the_character", "abcdefgh", 3, "abc\r\ndef\r\ngh\r\n"},
                      WrapCase{"cr_ends_a_line", "ab\rcd", 10, "ab\r\ncd\r\n"},
                      WrapCase{"cr_lf_is_one_line_end", "ab\r\ncd\r\n", 10, "ab\r\ncd\r\n"},
                      WrapCase{"width_below_one_breaks_only_at_crs", "abc def", 0, "abc def\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kl
