/*
 * Checks how ViewerText divides a text file into chunks and which lines it can give from memory.
 * hasLine reads ahead far enough to answer, which also settles chunkCount and linesFound, while
 * load brings in the chunk holding a given line. line answers only from what load left in memory
 * and gives a single blank for the rest.
 */
#include "main/report/viewer_text.h"

#include <gtest/gtest.h>

#include "platform/posix_file_system.h"
#include "tests/support/temp_directory.h"

namespace kl {
namespace {

class ViewerTextTest : public ::testing::Test {
 protected:
  // Lines "line 0001" ... with CR LF, each padded to width characters.
  void writeLines(int count, size_t width = 9) {
    std::string bytes;
    for (int i = 1; i <= count; ++i) {
      char number[8];
      std::snprintf(number, sizeof number, "%04d", i);
      std::string line = "line " + std::string(number);
      // Taking the larger width means resize can only pad, never cut the line number off.
      line.resize(std::max(width, line.size()), '-');
      bytes += line + "\r\n";
    }
    dir.write("OUT.R1", bytes);
  }
  testing::TempDirectory dir;
  PosixFileSystem files{dir.path(), DriveMap{}};
};

TEST_F(ViewerTextTest, TwelveHundredLinesAreThreeChunksOfFiveHundredAtMost) {
  writeLines(1200);
  ViewerText text(files, "OUT.R1");
  EXPECT_TRUE(text.hasLine(1200));
  EXPECT_FALSE(text.hasLine(1201));
  EXPECT_EQ(text.chunkCount(), 3);
  EXPECT_EQ(text.linesFound(), 1200);

  text.load(520);
  EXPECT_EQ(text.loadedChunk(), 2);
  EXPECT_EQ(text.line(479), "line 0479") << "the last 22 lines of chunk 1 stay in front";
  EXPECT_EQ(text.line(1000), "line 1000");
  EXPECT_EQ(text.line(478), " ") << "not in memory";
  text.load(1200);
  EXPECT_EQ(text.loadedChunk(), 3);
  EXPECT_EQ(text.line(979), "line 0979");
  text.load(22);
  EXPECT_EQ(text.line(1), "line 0001");
}

// 294 lines make 29,988 bytes and the 295th brings 30,090, which ends the chunk. Three such chunks
// hold 885 lines, and the other 115 make the fourth.
TEST_F(ViewerTextTest, AChunkEndsOnceItPassesThirtyThousandBytes) {
  writeLines(1000, 100);  // 102 bytes a line
  ViewerText text(files, "OUT.R1");
  EXPECT_TRUE(text.hasLine(1000));
  EXPECT_EQ(text.chunkCount(), 4);
  text.load(296);
  EXPECT_EQ(text.loadedChunk(), 2) << "295 lines end the first chunk";
  EXPECT_EQ(text.line(296).substr(0, 9), "line 0296");
  EXPECT_EQ(text.widestLine(), 100u);
}

TEST_F(ViewerTextTest, EmptyLinesAreBlanksAndAMissingFileHasNoLines) {
  // The last line has no line end and must still count.
  dir.write("OUT.R1", "a\r\n\r\nb\rc");
  ViewerText text(files, "OUT.R1");
  text.load(4);
  EXPECT_EQ(text.line(1), "a");
  EXPECT_EQ(text.line(2), " ");
  EXPECT_EQ(text.line(3), "b") << "a CR alone ends a line too";
  EXPECT_EQ(text.line(4), "c");
  EXPECT_FALSE(text.hasLine(5));

  ViewerText missing(files, "NONE.R1");
  EXPECT_FALSE(missing.hasLine(1));
  EXPECT_EQ(missing.linesFound(), 0);
}

}  // namespace
}  // namespace kl
