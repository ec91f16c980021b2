#include "platform/read_line.h"

#include <gtest/gtest.h>

#include "platform/posix_file_system.h"
#include "tests/support/temp_directory.h"

namespace kl {
namespace {

struct ReadLineCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;   // successive readLine results
  std::vector<uint64_t> positions;  // the position after each
};

void PrintTo(const ReadLineCase& c, std::ostream* os) { *os << c.name; }

class ReadLineTest : public ::testing::TestWithParam<ReadLineCase> {};

TEST_P(ReadLineTest, ReadsLinesAndMovesThePosition) {
  const auto& c = GetParam();
  testing::TempDirectory dir;
  dir.write("T.TXT", c.bytes);
  PosixFileSystem fs(dir.path(), {});
  auto f = fs.open("T.TXT", OpenMode::Read);
  for (size_t k = 0; k < c.lines.size(); ++k) {
    EXPECT_EQ(readLine(*f), c.lines[k]) << "line " << k + 1;
    EXPECT_EQ(f->position(), c.positions[k]) << "line " << k + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadLineTest,
    ::testing::Values(
        ReadLineCase{"crlf", "ABC\r\nDE\r\n", {"ABC", "DE"}, {5, 9}},
        ReadLineCase{"crOnly", "ABC\rDE\r", {"ABC", "DE"}, {4, 7}},
        // A CR alone, then a line with no CR before the end of the file.
        ReadLineCase{"crThenUnterminated", "ABC\rXYZ", {"ABC", "XYZ"}, {4, 8}},
        ReadLineCase{"emptyLines", "\r\n\r\nX\r\n", {"", "", "X"}, {2, 4, 7}},
        ReadLineCase{"endOfFile", "A\r\n", {"A", "", ""}, {3, 4, 5}},
        // No CR within 857 bytes: the line is the first 255 bytes, one more byte is passed.
        ReadLineCase{"noCrInWindow", std::string(900, 'x') + "\r\n", {std::string(255, 'x')}, {256}},
        ReadLineCase{"noCrThenLf", std::string(256, 'y') + "\nZ", {std::string(255, 'y')}, {257}},
        ReadLineCase{"crAtWindowEnd", std::string(856, 'z') + "\r\nQ\r\n", {std::string(856, 'z'), "Q"}, {858, 861}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kl
