// Opening a form twice: the first opening prepares it from its definition and writes the
// prepared image, the second reads the image; both give the same form.
#include "main/entry/prepared_form.h"

#include <gtest/gtest.h>

#include "platform/bytes.h"
#include "tests/entry/entry_bench.h"

namespace kl {
namespace {

// Fields are numbered from 1 in the order of their definitions: PART 1, DESCR 2, QTY 3, AMOUNT 4.
// Two formulas look into STOCK, but neither names PART.
constexpr const char* kLines = R"(form LINES
title Lines
page
 [PART    ] [DESCR         ] [QTY   ] [AMOUNT    ]
end page
field PART
  type INTEGER
  goto QTY
  start here
field DESCR
  no entry
  formula LOOKUP(STOCK, NAME)
field QTY
  type INTEGER
  help How many of the part
  mandatory when AMOUNT > 100
field AMOUNT
  type FIXED POINT
  no entry
  retest
  formula QTY * LOOKUP(STOCK, PRICE)
)";

// The single record gives the tests known values: code 7 finds Shackle at 2.50.
constexpr const char* kStock = R"(form STOCK
title Stock
page
 [CODE    ] [NAME          ] [PRICE     ]
end page
field CODE
  type INTEGER
  unique
field NAME
field PRICE
  type FIXED POINT
records CODE | NAME | PRICE
  7 | Shackle | 2.50
)";

// This supplies the key that the formulas leave out: PART in Lines is matched with CODE in Stock,
// so both look-ups depend on field 1.
constexpr const char* kRelation =
    "relationship STOCK\n  owner Lines\n  owner key PART\n  secondary Stock\n  secondary key CODE\n";

// The size checks use ASSERT so that a shorter list ends the comparison before it is indexed; that
// leaves only this function, not the calling test. Both forms must have at least one look-up, as
// the first is read directly.
void expectSameForm(const PreparedForm& a, const PreparedForm& b) {
  ASSERT_EQ(a.form.fields.size(), b.form.fields.size());
  for (int f = 1; f <= a.form.fields.fieldCount(); ++f) {
    EXPECT_EQ(a.form.fields[f].toBytes(), b.form.fields[f].toBytes()) << f;
    EXPECT_EQ(a.form.fields[f].name, b.form.fields[f].name);
    EXPECT_EQ(a.helpText(f), b.helpText(f));
  }
  EXPECT_EQ(a.form.pages, b.form.pages);
  ASSERT_EQ(a.derived.size(), b.derived.size());
  for (size_t k = 0; k < a.derived.size(); ++k) {
    EXPECT_EQ(a.derived[k].text, b.derived[k].text);
    EXPECT_EQ(a.derived[k].reads, b.derived[k].reads);
    EXPECT_EQ(a.derived[k].owner, b.derived[k].owner);
  }
  EXPECT_EQ(a.mandatoryFormulas, b.mandatoryFormulas);
  EXPECT_EQ(a.saveTimeFields, b.saveTimeFields);
  EXPECT_EQ(a.gotoTarget(1), b.gotoTarget(1));
  EXPECT_EQ(a.startField, b.startField);
  ASSERT_EQ(a.lookups.size(), b.lookups.size());
  EXPECT_EQ(a.lookups[0].keyField, b.lookups[0].keyField);
  EXPECT_EQ(a.lookups[0].fields.size(), b.lookups[0].fields.size());
}

class PreparedFormTest : public ::testing::Test {
 protected:
  // Each test gets its own fixture, and so its own bench holding only these three sources.
  PreparedFormTest()
      : bench(std::map<std::string, std::string>{
            {"lines.form", kLines}, {"stock.form", kStock}, {"app.rel", kRelation}}) {}
  testing::EntryBench bench;
};

TEST_F(PreparedFormTest, TheSecondOpeningReadsTheImageAndGivesTheSameForm) {
  // With an image already there the first opening could read it too, and the comparison would say
  // nothing about preparing from the definition.
  ASSERT_FALSE(bench.sys.files.exists("LINES.PPR"));
  std::optional<PreparedForm> first = prepareForm(bench.sys.state, bench.storage, "LINES");
  ASSERT_TRUE(first);
  ASSERT_TRUE(bench.sys.files.exists("LINES.PPR"));
  // The look-up went into the reads lists: AMOUNT is recomputed when PART changes.
  EXPECT_NE(first->derived[1].reads.find(":1:"), std::string::npos);
  // PART's goto names QTY, which is field 3, so DESCR is passed over.
  EXPECT_EQ(first->gotoTarget(1), 3);
  std::optional<PreparedForm> second = prepareForm(bench.sys.state, bench.storage, "LINES");
  ASSERT_TRUE(second);
  expectSameForm(*first, *second);
}

TEST_F(PreparedFormTest, AnImageThatNoLongerMatchesItsDefinitionIsNotUsed) {
  // This opening is needed only for the image it writes, which is then spoiled in two ways. The
  // first has the right length but wrong bytes, so a test of length alone would not reject it; the
  // second has right bytes but stops halfway.
  ASSERT_TRUE(prepareForm(bench.sys.state, bench.storage, "LINES"));
  std::string image = bench.file("LINES.PPR");
  // A damaged image, and one cut short, both give the form from its definition.
  for (std::string bad : {std::string(image.size(), 'x'), image.substr(0, image.size() / 2)}) {
    bench.sys.dir.write("LINES.PPR", bad);
    std::optional<PreparedForm> form = prepareForm(bench.sys.state, bench.storage, "LINES");
    ASSERT_TRUE(form);
    EXPECT_EQ(form->form.fields.fieldCount(), 4);
    EXPECT_EQ(form->form.fields[2].name, "DESCR");
  }
}

TEST_F(PreparedFormTest, ALookUpFillsItsFieldsWhenTheKeyIsTypedAndF6EmptiesThem) {
  bench.run("LINES", "7{Enter}3{Enter}{wait 10}{Esc}{wait 50}y");
  EXPECT_EQ(trimRight(bench.sys.text(3, 13, 28)), "Shackle");
  // AMOUNT is 3 * 2.50 = 7.50, so the price was fetched as well as the name. Blanks are trimmed on
  // both sides here, leaving the number's alignment untested, while a leading blank before Shackle
  // would fail.
  EXPECT_EQ(trim(bench.sys.text(3, 39, 50)), "7.50");
  bench.run("LINES", "7{Enter}3{Enter}{Tab}{Tab}{F6}{wait 10}{Esc}{wait 50}y");
  EXPECT_EQ(trim(bench.sys.text(3, 13, 28)), "");
  // A number without its look-up shows as zero, where the text field above is blank.
  EXPECT_EQ(trim(bench.sys.text(3, 39, 50)), "0.00");
}

}  // namespace
}  // namespace kl
