/*
 * Checks that keys mean the same wherever they come from. KeyDecoder turns the bytes of a terminal
 * into KeyEvents, and parseKeyScript turns script text into KeyEvents and waits. Each way is
 * tested alone, and ScriptNames then runs both for the same key and compares the results. A
 * KeyEvent holds the key's text, a code page 437 byte or the code of a special key, and its
 * modifiers apart from it.
 */
#include <gtest/gtest.h>

#include "platform/key_decoder.h"
#include "platform/key_script.h"

namespace kl {
namespace {

// One key press as a terminal sends it, with the key expected from it. bytes is a C string, so a
// case cannot contain a zero byte.
struct DecodeCase {
  const char* bytes;
  std::string text;
  uint8_t modifiers;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << keyName({c.text, c.modifiers}); }

class KeyDecoderTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(KeyDecoderTest, DecodesOneKey) {
  auto keys = decodeKeys(GetParam().bytes);
  // Also catches a sequence that falls apart into Esc and single letters.
  ASSERT_EQ(keys.size(), 1u) << GetParam().bytes;
  EXPECT_EQ(keys[0].text, GetParam().text);
  EXPECT_EQ(keys[0].modifiers, GetParam().modifiers);
}

// Terminals disagree on some keys, so F1, Home and End appear in several spellings. The number
// after the semicolon is 1 plus the modifier bits: 2 is Shift, 3 is Alt, 5 is Ctrl. Shift+Right
// keeps the code of Right and only sets the mask, whereas Ctrl+Right and Shift+F1 have codes of
// their own. Characters arrive in UTF-8 and come out as one code page 437 byte.
INSTANTIATE_TEST_SUITE_P(
    Sequences, KeyDecoderTest,
    ::testing::Values(
        DecodeCase{"\x1bOP", key::F1, 0}, DecodeCase{"\x1b[11~", key::F1, 0}, DecodeCase{"\x1b[[A", key::F1, 0},
        DecodeCase{"\x1b[21~", key::F10, 0}, DecodeCase{"\x1b[23~", key::F11, 0}, DecodeCase{"\x1b[24~", key::F12, 0},
        DecodeCase{"\x1b[A", key::Up, 0}, DecodeCase{"\x1bOB", key::Down, 0}, DecodeCase{"\x1b[H", key::Home, 0},
        DecodeCase{"\x1b[1~", key::Home, 0}, DecodeCase{"\x1b[4~", key::End, 0}, DecodeCase{"\x1b[F", key::End, 0},
        DecodeCase{"\x1b[5~", key::PgUp, 0}, DecodeCase{"\x1b[6~", key::PgDn, 0}, DecodeCase{"\x1b[2~", key::Ins, 0},
        DecodeCase{"\x1b[3~", key::Del, 0}, DecodeCase{"\x1b[1;2C", key::Right, kShiftMask},
        DecodeCase{"\x1b[2;2~", key::Ins, kShiftMask}, DecodeCase{"\x1b[1;5C", extendedKey(116), kCtrlMask},
        DecodeCase{"\x1b[1;2P", extendedKey(84), kShiftMask}, DecodeCase{"\x1b[Z", key::ShiftTab, kShiftMask},
        DecodeCase{"\r", key::Enter, 0}, DecodeCase{"\x7f", key::Backspace, 0}, DecodeCase{"\t", key::Tab, 0},
        DecodeCase{"\x13", "\x13", kCtrlMask}, DecodeCase{"\x1bx", extendedKey(45), kAltMask},
        DecodeCase{"\x1b", key::Esc, 0}, DecodeCase{"\xc3\xa9", "\x82", 0},  // é is 130
        DecodeCase{"\xe2\x95\x94", "\xc9", 0}, DecodeCase{"a", "a", 0}));

TEST(KeyDecoder, HoldsBackAnEscapeUntilTheDelayPasses) {
  KeyDecoder d;
  d.feed("\x1b");
  // A lone ESC may be the Esc key or the start of a sequence. The argument false says that the
  // delay has not passed, so the decoder must keep it back; the "[A" that follows then makes it
  // Up.
  EXPECT_FALSE(d.next(false).has_value());
  d.feed("[A");
  auto k = d.next(false);
  ASSERT_TRUE(k.has_value());
  EXPECT_EQ(k->text, key::Up);
}

TEST(KeyDecoder, SurvivesGarbage) {
  // Mixes a number too large for any integer type, bytes that are not valid UTF-8 and sequences
  // broken off by the next ESC. How many keys come out is left open; the rule is that none of them
  // is empty.
  auto keys = decodeKeys("\x1b[99999999999999999999999999999999999999z\xff\x80\x1b[\x1bO");
  for (const auto& k : keys) EXPECT_FALSE(k.text.empty());
  EXPECT_EQ(decodeKeys("\xe2\x98").size(), 0u);  // a cut-off character is dropped
}

TEST(KeyScript, ParsesKeysWaitsAndModifiers) {
  // A doubled brace stands for the character itself, which makes the seventh step.
  auto steps = parseKeyScript("a{Enter}{wait 200}{Shift+Right}{Ctrl+S}{Alt+F1}{{");
  ASSERT_EQ(steps.size(), 7u);
  EXPECT_EQ(std::get<KeyEvent>(steps[0]).text, "a");
  EXPECT_EQ(std::get<KeyEvent>(steps[1]).text, key::Enter);
  // A wait is a step of its own type; std::get throws if the step holds the other one.
  EXPECT_EQ(std::get<WaitStep>(steps[2]).milliseconds, 200);
  EXPECT_EQ(std::get<KeyEvent>(steps[3]), (KeyEvent{key::Right, kShiftMask}));
  // Ctrl with a letter gives its control code: S is 0x53, and its low five bits are 0x13.
  EXPECT_EQ(std::get<KeyEvent>(steps[4]), (KeyEvent{"\x13", kCtrlMask}));
  EXPECT_EQ(std::get<KeyEvent>(steps[5]), (KeyEvent{extendedKey(104), kAltMask}));
  EXPECT_EQ(std::get<KeyEvent>(steps[6]).text, "{");
  // An unknown name in braces is an error and is not typed as text.
  EXPECT_THROW(parseKeyScript("{Nonsense}"), std::invalid_argument);
}

// A script step paired with the bytes of the same key press, so that neither side needs an
// expected code written out.
struct ScriptNameCase {
  const char* script;
  const char* bytes;  // what a terminal sends for the key
};
void PrintTo(const ScriptNameCase& c, std::ostream* os) { *os << c.script; }

class ScriptNames : public ::testing::TestWithParam<ScriptNameCase> {};

// A script step stands for a real key press: it must be the key the terminal's bytes decode to.
TEST_P(ScriptNames, SendTheKeyTheTerminalDelivers) {
  auto steps = parseKeyScript(GetParam().script);
  auto keys = decodeKeys(GetParam().bytes);
  ASSERT_EQ(steps.size(), 1u);
  ASSERT_EQ(keys.size(), 1u);
  KeyEvent scripted = std::get<KeyEvent>(steps[0]);
  // The name is printed without modifiers and the mask as a number, so the message shows which of
  // the two differs. int{} is needed because a uint8_t would print as a character.
  EXPECT_EQ(scripted, keys[0]) << "the script sends " << keyName({scripted.text, 0}) << " with modifiers "
                               << int{scripted.modifiers} << ", the terminal " << keyName({keys[0].text, 0})
                               << " with modifiers " << int{keys[0].modifiers};
}

// A name missing here is not compared with the terminal, so a new script name needs a line of its
// own. The bytes for Alt+1 are split into two literals because a hex escape takes in all hex
// digits that follow: "\x1b1" would be read as one escape.
INSTANTIATE_TEST_SUITE_P(
    EveryName, ScriptNames,
    ::testing::Values(
        ScriptNameCase{"{Enter}", "\r"}, ScriptNameCase{"{Esc}", "\x1b"}, ScriptNameCase{"{Tab}", "\t"},
        ScriptNameCase{"{Shift+Tab}", "\x1b[Z"}, ScriptNameCase{"{Backspace}", "\x7f"}, ScriptNameCase{"{Space}", " "},
        ScriptNameCase{"{Home}", "\x1b[H"}, ScriptNameCase{"{Up}", "\x1b[A"}, ScriptNameCase{"{PgUp}", "\x1b[5~"},
        ScriptNameCase{"{Left}", "\x1b[D"}, ScriptNameCase{"{Right}", "\x1b[C"}, ScriptNameCase{"{End}", "\x1b[F"},
        ScriptNameCase{"{Down}", "\x1b[B"}, ScriptNameCase{"{PgDn}", "\x1b[6~"}, ScriptNameCase{"{Ins}", "\x1b[2~"},
        ScriptNameCase{"{Del}", "\x1b[3~"}, ScriptNameCase{"{F1}", "\x1bOP"}, ScriptNameCase{"{F2}", "\x1bOQ"},
        ScriptNameCase{"{F3}", "\x1bOR"}, ScriptNameCase{"{F4}", "\x1bOS"}, ScriptNameCase{"{F5}", "\x1b[15~"},
        ScriptNameCase{"{F6}", "\x1b[17~"}, ScriptNameCase{"{F7}", "\x1b[18~"}, ScriptNameCase{"{F8}", "\x1b[19~"},
        ScriptNameCase{"{F9}", "\x1b[20~"}, ScriptNameCase{"{F10}", "\x1b[21~"}, ScriptNameCase{"{F11}", "\x1b[23~"},
        ScriptNameCase{"{F12}", "\x1b[24~"}, ScriptNameCase{"{Shift+Right}", "\x1b[1;2C"},
        ScriptNameCase{"{Shift+Left}", "\x1b[1;2D"}, ScriptNameCase{"{Shift+Up}", "\x1b[1;2A"},
        ScriptNameCase{"{Shift+Down}", "\x1b[1;2B"}, ScriptNameCase{"{Shift+Ins}", "\x1b[2;2~"},
        ScriptNameCase{"{Ctrl+Right}", "\x1b[1;5C"}, ScriptNameCase{"{Ctrl+Left}", "\x1b[1;5D"},
        ScriptNameCase{"{Ctrl+Home}", "\x1b[1;5H"}, ScriptNameCase{"{Ctrl+End}", "\x1b[1;5F"},
        ScriptNameCase{"{Ctrl+PgUp}", "\x1b[5;5~"}, ScriptNameCase{"{Ctrl+PgDn}", "\x1b[6;5~"},
        ScriptNameCase{"{Shift+F1}", "\x1b[1;2P"}, ScriptNameCase{"{Ctrl+F2}", "\x1b[1;5Q"},
        ScriptNameCase{"{Alt+F1}", "\x1b[1;3P"}, ScriptNameCase{"{Alt+F2}", "\x1b[1;3Q"},
        ScriptNameCase{"{Shift+F12}", "\x1b[24;2~"}, ScriptNameCase{"{Ctrl+S}", "\x13"},
        ScriptNameCase{"{Ctrl+E}", "\x05"}, ScriptNameCase{"{Ctrl+D}", "\x04"}, ScriptNameCase{"{Ctrl+P}", "\x10"},
        ScriptNameCase{"{Ctrl+X}", "\x18"}, ScriptNameCase{"{Alt+X}", "\x1bx"}, ScriptNameCase{"{Alt+Q}", "\x1bq"},
        ScriptNameCase{"{Alt+1}",
                       "\x1b"
                       "1"},
        ScriptNameCase{"a", "a"}, ScriptNameCase{"\xC3\xA9", "\xC3\xA9"}));

TEST(KeyNames, NameKeysReadably) {
  EXPECT_EQ(keyName({key::F5, 0}), "F5");
  EXPECT_EQ(keyName({"\x13", kCtrlMask}), "Ctrl+S");
  EXPECT_EQ(keyName({key::Right, kShiftMask}), "Shift+Right");
  EXPECT_EQ(keyName({key::Enter, 0}), "Enter");
  // The name of this key already contains Shift, so the mask must not add a second one.
  EXPECT_EQ(keyName({key::ShiftTab, kShiftMask}), "Shift+Tab");
  EXPECT_EQ(keyName({key::ShiftTab, 0}), "Shift+Tab") << "the key is not a Tab";
}

}  // namespace
}  // namespace kl
