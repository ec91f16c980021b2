// One small definition against a fixture written by hand from the file layout.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/designer/design_fixtures.h"
#include "tools/kldesign/definition_writer.h"
#include "tools/kldesign/form_source.h"

namespace kl::design {
namespace {

// The fixture language of fixtures/*.hex: hexadecimal bytes, "quoted text" (\" for a
// quote), "#" comments, and "N*" at the start of a line to repeat it.
std::string readHexFixture(const std::string& path) {
  std::ifstream in(path);
  std::string line, out;
  while (std::getline(in, line)) {
    std::string bytes;
    int repeat = 1;
    size_t i = 0;
    size_t star = line.find('*');
    if (star != std::string::npos && line.find('"') > star && line.find('#') > star) {
      repeat = std::stoi(line.substr(0, star));
      i = star + 1;
    }
    for (; i < line.size(); ++i) {
      char c = line[i];
      if (c == '#') break;
      if (c == ' ') continue;
      if (c == '"') {
        for (++i; i < line.size() && line[i] != '"'; ++i) {
          if (line[i] == '\\') ++i;
          bytes += line[i];
        }
        continue;
      }
      bytes += static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16));
      ++i;
    }
    for (int r = 0; r < repeat; ++r) out += bytes;
  }
  return out;
}

TEST(DefinitionGolden, SmallFormMatchesTheHandMadeFixture) {
  SourceFile source = SourceFile::fromText("tiny.form", R"(form TINY
title    Tiny
status   F2=Save
options  YNYN
sequence 7

page 1
Name [NAME    ]
end page

mark 1 1 1-2 white on blue

field NAME
  indexed
  help  Who
field AGE
  type INTEGER
  at 1 2 6 4
  mandatory when NAME = "X"
  message Age?
)");
  FormSource form = parseFormSource(source);
  std::string expected = readHexFixture(testing::projectFolder("tests/designer/fixtures/tiny_form.hex"));
  ASSERT_GT(expected.size(), 400u);
  std::string built = encodeDefinition(form.definition, form.sequence);
  ASSERT_EQ(built.size(), expected.size());
  for (size_t i = 0; i < built.size(); ++i) ASSERT_EQ(built[i], expected[i]) << "first difference at byte " << i;
}

}  // namespace
}  // namespace kl::design
