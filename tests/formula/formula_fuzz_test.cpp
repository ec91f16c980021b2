// Random byte strings and random token soups through translation and evaluation: no
// crash, no hang, and every evaluation finishes quickly.
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "main/formula/formula_engine.h"
#include "tests/formula/formula_bench.h"

namespace kl {
namespace {

using testing::FormulaBench;

// The pieces are joined with nothing between them, so a soup can hold unclosed quotes, calls and
// brackets as well as valid formulas. The minus sign is listed twice and is drawn twice as often.
const char* const kTokens[] = {
    "(",
    ")",
    "\"",
    "[",
    "]",
    ",",
    "+",
    "-",
    "*",
    "/",
    "^",
    "=",
    "<",
    ">",
    ">=",
    "<>",
    " ",
    "1",
    "0",
    "2.5",
    "-",
    "1E300",
    "BLANK",
    "PI",
    "AND",
    "OR",
    "Price",
    "Name",
    "Empty",
    "If(",
    "Jointext(",
    "Stringof(10000,",
    "Round(",
    "Mod(",
    "Lookup(",
    "Makedate(",
    "Zeropad(",
    "Spacepad(",
    "Reverse(",
    "Chr$(",
    "Datetext(",
    "Random(",
    "Exp(",
    "Midtext(",
    "Proper(",
    "[BEEP",
    "[DELAY 99999]",
    "[CURSOR Name]",
    "[RUN]",
    "\xFE\xFE",
    "\x7F",
    "%",
    "system date",
};

std::string randomBytes(std::mt19937& rng, size_t length) {
  std::string s;
  for (size_t i = 0; i < length; ++i) s += static_cast<char>(rng() & 0xFF);
  return s;
}

std::string randomTokens(std::mt19937& rng, size_t count) {
  std::string s;
  for (size_t i = 0; i < count; ++i) s += kTokens[rng() % std::size(kTokens)];
  return s;
}

TEST(FormulaFuzzTest, RandomInputNeverCrashesOrHangs) {
  FormulaBench b;
  b.addField("Price", "FIXED POINT", "12.5");
  b.addField("Name", "TEXT", "a\"b");
  b.addField("Empty", "TEXT", "");
  b.addSystemEntries();
  b.engine().lookups = {{"x"}};
  // A fixed seed gives the same inputs on each run, so a failing round can be repeated.
  std::mt19937 rng(20240601);
  using Clock = std::chrono::steady_clock;
  auto slowest = Clock::duration::zero();
  for (int i = 0; i < 10000; ++i) {
    // Odd rounds take 0 to 119 random bytes, even rounds 0 to 39 tokens; a count of 0 tries the
    // empty formula.
    std::string text = i % 2 ? randomBytes(rng, rng() % 120) : randomTokens(rng, rng() % 40);
    auto start = Clock::now();
    std::string internal = b.translate(text);
    // The field runs from 0 to 4: 0 is a code line, 1 to 3 are the fields added above, and 4 lies
    // past them among the system entries.
    b.engine().evaluateFormula(internal, static_cast<int>(rng() % 5));
    b.engine().evaluateFormula(text, 0);  // untranslated bytes too
    b.engine().evaluateExpression(text, 1);
    slowest = std::max(slowest, Clock::now() - start);
  }
  // The limit is for the slowest single round, which covers one translation and three evaluations,
  // not for the total.
  EXPECT_LT(slowest, std::chrono::seconds(2));
}

}  // namespace
}  // namespace kl
