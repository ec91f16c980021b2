// The phonetic keys under which the main dictionary groups its words.
#include "main/text/phonetic_key.h"

#include <gtest/gtest.h>

namespace kl {
namespace {

struct KeyCase {
  const char* name;
  const char* word;
  const char* key;
};

// GoogleTest finds this overload through the namespace and prints a failing case by its name
// instead of as raw bytes. No name generator is given below, so the tests themselves are only
// numbered.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class PhoneticKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PhoneticKey, OfTheWord) { EXPECT_EQ(phoneticKey(GetParam().word), GetParam().key); }

// Two spellings meet because both are expected to give the same literal key; no test compares them
// with each other. For knife the silent k and the vowels go, which leaves nf, the key listed for
// nife as well. When a rule of phoneticKey changes, both halves of a pair have to be updated
// together.
INSTANTIATE_TEST_SUITE_P(
    Words, PhoneticKey,
    ::testing::Values(
        // Spellings that sound alike meet.
        KeyCase{"gh_before_t_is_silent", "night", "nt"}, KeyCase{"night_spelt_nite", "nite", "nt"},
        KeyCase{"ph_sounds_f", "phone", "fn"}, KeyCase{"phone_spelt_fone", "fone", "fn"},
        KeyCase{"kn_sounds_n", "knife", "nf"}, KeyCase{"knife_spelt_nife", "nife", "nf"},
        KeyCase{"t_after_s_silent_in_sten", "listen", "lcn"}, KeyCase{"listen_spelt_lisen", "lisen", "lcn"},
        KeyCase{"mb_sounds_m", "comb", "cn"}, KeyCase{"final_e_silent", "come", "cn"}, KeyCase{"graph", "graph", "grf"},
        KeyCase{"graph_spelt_graf", "graf", "grf"}, KeyCase{"d_sounds_t", "dog", "tg"},
        KeyCase{"vowels_all_alike", "dug", "tg"},
        // Plural endings, -tion and the cut to five letters.
        KeyCase{"plural_s_dropped", "dogs", "tg"}, KeyCase{"plural_es_dropped", "boxes", "bc"},
        KeyCase{"singular_of_boxes", "box", "bc"}, KeyCase{"tion_sounds_c", "nation", "ncn"},
        KeyCase{"tions_as_tion", "nations", "ncn"}, KeyCase{"five_letters_at_most", "definitely", "tfntl"},
        KeyCase{"misspelt_definitely", "definately", "tfntl"}, KeyCase{"kn_before_a_later_c", "knock", "nc"},
        // Apostrophes and accented letters add nothing.
        KeyCase{"apostrophe_adds_nothing", "don't", "tnt"}, KeyCase{"accent_adds_nothing", "caf\x82", "cf"},
        KeyCase{"no_letters_no_key", "h", ""}));

}  // namespace
}  // namespace kl
