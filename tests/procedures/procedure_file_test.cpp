// The procedure file read back as written, and read safely when damaged.
#include <gtest/gtest.h>

#include "main/procedures/procedure_file.h"
#include "platform/bytes.h"
#include "platform/posix_file_system.h"
#include "tests/support/temp_directory.h"

namespace kl {
namespace {

// The bytes go through a real file, since the reader takes an open file; the result is returned by
// value and outlives the temporary directory.
ProcedureFile readBytes(const std::string& bytes) {
  testing::TempDirectory dir;
  dir.write("P.PRO", bytes);
  PosixFileSystem files(dir.path());
  return readProcedureFile(*files.open("P.PRO", OpenMode::Read));
}

TEST(ProcedureFile, ReadsBackWhatIsWritten) {
  ProcedureFile p;
  p.statements = {"PRINT HEAD", "", "BEEP"};
  p.hasLayout = true;
  p.layoutLines = {".HEAD", "Total [T   ]"};
  PlacementRecord r;
  r.line = 2, r.column = 7, r.displayWidth = 6, r.dataWidth = 8, r.height = 1;
  r.name = "T", r.decimals = "2", r.trim = "Yes", r.typeName = "FIXED POINT";
  p.placements = {r};
  p.destination = kOutputAsked;
  p.title = "Totals";
  std::string bytes = procedureFileBytes(p);
  EXPECT_EQ(bytes.size(), 2u + (12 + 2 + 6) + 2 + (7 + 14) + 2 + 73 + 22);
  EXPECT_EQ(getInteger(bytes, bytes.size() - 22), 3);
  EXPECT_EQ(bytes.substr(bytes.size() - 20), padText("Totals", 20));
  ProcedureFile back = readBytes(bytes);
  EXPECT_EQ(back.statements, p.statements);
  ASSERT_TRUE(back.hasLayout);
  EXPECT_EQ(back.layoutLines, p.layoutLines);
  ASSERT_EQ(back.placements.size(), 1u);
  EXPECT_EQ(back.placements[0].toBytes(), r.toBytes());
  // Writing the result again must give the same bytes, which also covers fields not compared one
  // by one.
  EXPECT_EQ(procedureFileBytes(back), bytes);
}

TEST(ProcedureFile, WithoutLayoutThereAreNoPlacements) {
  ProcedureFile p;
  p.statements = {"BEEP"};
  ProcedureFile back = readBytes(procedureFileBytes(p));
  EXPECT_FALSE(back.hasLayout);
  EXPECT_EQ(back.statements, p.statements);
}

TEST(ProcedureFile, DamagedCountsReadOnlyWhatIsThere) {
  ProcedureFile p;
  p.statements = {"BEEP"};
  p.hasLayout = true;
  p.layoutLines = {".A"};
  std::string bytes = procedureFileBytes(p);
  // The low byte of the count comes first, so this alone turns 1 into 127. Bytes after the real
  // statement may still be read as statements, so the check below sets an upper limit instead of
  // an exact number.
  bytes[0] = '\x7F';  // 127 statements claimed
  ProcedureFile back = readBytes(bytes);
  EXPECT_LE(back.statements.size(), 4u);
  EXPECT_TRUE(back.placements.empty());
  EXPECT_TRUE(back.damaged);
  EXPECT_FALSE(readBytes(procedureFileBytes(p)).damaged);
  // Three bytes cannot hold the 22-byte tail, so the destination falls back to disk.
  ProcedureFile tiny = readBytes("abc");
  EXPECT_EQ(tiny.destination, kOutputToDisk);
  EXPECT_TRUE(tiny.statements.empty());
  EXPECT_TRUE(tiny.damaged);
}

}  // namespace
}  // namespace kl
