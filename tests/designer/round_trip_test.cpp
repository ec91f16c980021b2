// build -> sources (dump) -> build gives the same bytes, over the sample application and
// over small sources for each construct.
#include <gtest/gtest.h>

#include "platform/posix_file_system.h"
#include "tests/designer/design_fixtures.h"
#include "tools/kldesign/sources_command.h"

namespace kl::design {
namespace {

using testing::SourceTree;

// Builds the folders, writes sources for the result, builds those: both directories
// must hold the same files with the same bytes.
void expectRoundTrip(const std::vector<std::string>& folders) {
  testing::TempDirectory work;
  std::string first = work.path() + "/first", second = work.path() + "/second";
  testing::buildFolders(folders, first);
  PosixFileSystem built(first);
  ASSERT_GT(writeSourceFolder(built, work.path() + "/sources"), 0);
  testing::buildFolders({work.path() + "/sources"}, second);
  auto a = testing::snapshot(first), b = testing::snapshot(second);
  ASSERT_FALSE(a.empty());
  for (const auto& [name, bytes] : a) {
    ASSERT_TRUE(b.count(name)) << name << " is missing after the round trip";
    EXPECT_TRUE(b[name] == bytes) << name << " differs after the round trip";
  }
  EXPECT_EQ(a.size(), b.size());
}

TEST(RoundTrip, SampleApplication) {
  expectRoundTrip({testing::projectFolder("data/system"), testing::projectFolder("data/sample")});
}

struct Construct {
  const char* name;
  const char* file;
  const char* text;
  const char* otherFile = nullptr;
  const char* otherText = nullptr;
};

void PrintTo(const Construct& c, std::ostream* os) { *os << c.name; }

class RoundTripOf : public ::testing::TestWithParam<Construct> {};

TEST_P(RoundTripOf, BuildsTheSameBytesAgain) {
  SourceTree tree;
  tree.add("src", GetParam().file, GetParam().text);
  if (GetParam().otherFile) tree.add("src", GetParam().otherFile, GetParam().otherText);
  expectRoundTrip({testing::projectFolder("data/system"), tree.folder("src")});
}

const Construct kConstructs[] = {
    {"every_field_type", "all.form", R"(form ALL
title Every type
page
 [T       ] [BLOCK   ] [F     ] [C    ] [I     ]
            [        ]
 [X     ] [P     ] [D     ] [H     ]
end page
field T
field BLOCK
  type TEXT BLOCK
  length 30
field F
  type FORMATTED TEXT
  mask ??-??-??
  decimals 2
field C
  type CHOICE
  choices YN.CHO
field I
  type INTEGER
  indexed
field X
  type FIXED POINT
  decimals 3
field P
  type FLOATING PT
field D
  type DATE
  label D
field H
  type TIME
  label H
records T | BLOCK | F | C | I | X | P | D | H
  a\|b | one\ntwo | 12-34-56 | Yes | -7 | 1.125 | 6.02e+23 | 2080-12-31 | 23:59:59
  "  lead" | | | No | | | #0.1 | #0 | #x4142434445464748
deleted: gone | | | | 3 | 0 | | 1981-01-01 | 00:00:00
)",
     "yn.choice", "choices YN.CHO\ntitle Yes or no\nitems\nYes\nNo\nend items\n"},
    {"pages_marks_and_brackets", "look.form", R"(form LOOK
title Looks
status Keys: [[F2] saves
options NNYY
sequence 42.5
page 1
╔══ [[boxed] ═══╗
║ [A   ] [B   ] ║
╚═══════════════╝
end page
page 3
   [C             ]
end page
mark 1 1 1-16 yellow on blue
mark 3 2 4 200 kind 2
mark 1 2 3 7
field A
  style Alternate
  no entry
  help First field
  goto C
  current
  formula Jointext(B, "x")
field B
  start here
  autodial
  retest
  disable no
  entry formula B
field C
  derive GOTO A  NEXT  B
  raw designer "ab"
  raw reserved 5
  raw tag 99
  raw mandatory "Mm"
)"},
    {"procedure_with_layout", "rep.proc", R"(procedure REP
title Report
destination 3
statements
DECLARE OUTPUT FIELDS
  F.A
  F.LONG NAME OF A FIELD
  TOTAL
  NOTE
END
' a comment line
IF 1 = 1 THEN PRINT ONE ELSE PRINT TWO
FOR F: PRINT ONE: NEXT
end statements
layout
.ONE
[F.A  ] [LN ] [TOTAL   ] [TOTAL   ]
.TWO
  [NOTE     ]
  [         ]
end layout
placement F.LONG NAME OF A FIELD
  label LN
placement TOTAL
  type FIXED POINT
  decimals 2
  trim
  data width 12
placement NOTE
  type TEXT BLOCK
placement F.A
  label FA2
  at 2 30 4
  raw unused 3
)"},
    {"procedure_without_layout", "plain.proc", R"(procedure PLAIN
title Plain
destination disk
statements
BEEP
end statements
)"},
    {"choice_list", "c.choice", R"(choices LIST.TXT
title A list
items
first item that is longer than thirty characters
second
end items
)"},
};

INSTANTIATE_TEST_SUITE_P(Constructs, RoundTripOf, ::testing::ValuesIn(kConstructs));

TEST(RoundTrip, MenusAndRelationships) {
  SourceTree tree;
  tree.add("src", "f.form",
           "form F\ntitle Things\npage\n[KEY ] [NAME    ]\nend page\nfield KEY\n  indexed\n"
           "field NAME\n  formula LOOKUP(SELF, NAME)\nrecords\n  k1 | one\n");
  tree.add("src", "p.proc", "procedure P\ntitle Run it\nstatements\nBEEP\nend statements\n");
  tree.add("src", "m.menu", R"(menu TOP
  title Top
  password SECRET
  item Things | Data Entry | Things
  skip
  item Run | Run Procedure | Run it
  item More | User Menu | SUB
  skip
  skip
  skip
  skip
  item Quit | Exit to DOS
menu SUB
  style Batch Execute
  option Run on Return Key
  item Packing | Pack | Things
deleted menu OLD
  password OLD
  item Gone | Exit to DOS
)");
  tree.add("src", "r.rel", R"(relationship SELF
  owner Things
  owner key KEY
  secondary Things
  secondary key KEY
deleted relationship OLD
  owner Run it
  owner key KEY
  secondary Things
  secondary key KEY
  note written by hand
)");
  tree.add("src", "p.form", "input form P\npage\n[KEY ]\nend page\nfield KEY\n");
  expectRoundTrip({testing::projectFolder("data/system"), tree.folder("src")});
}

}  // namespace
}  // namespace kl::design
