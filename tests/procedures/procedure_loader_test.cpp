// A procedure file loaded for a run: its statements, print sections, the placements of
// declared fields, and the output variables they create.
#include <gtest/gtest.h>

#include "main/procedures/procedure_loader.h"
#include "main/storage/field_values.h"
#include "platform/bytes.h"
#include "platform/posix_file_system.h"
#include "tests/support/temp_directory.h"

namespace kl {
namespace {

// Builds one placement as a procedure file stores it. Only the exact type "FIXED POINT" gets a
// decimals text, "2"; other types leave it empty. Unless a caller says otherwise, the data is 8
// wide and the field one line high.
PlacementRecord placement(const std::string& name, int line, int column, int width, const std::string& type,
                          int dataWidth = 8, int height = 1) {
  PlacementRecord p;
  p.line = line, p.column = column, p.displayWidth = width, p.dataWidth = dataWidth, p.height = height;
  p.name = name, p.decimals = type == "FIXED POINT" ? "2" : "", p.trim = "No ", p.typeName = type;
  return p;
}

// Takes the procedure through its file form: it is encoded to bytes, written as P.PRO and read
// back by the loader. The result is returned by value, since the directory and the file system end
// with this call.
LoadedProcedure load(const ProcedureFile& procedure) {
  testing::TempDirectory dir;
  dir.write("P.PRO", procedureFileBytes(procedure));
  PosixFileSystem files(dir.path());
  return loadProcedure(*files.open("P.PRO", OpenMode::Read));
}

ProcedureFile report() {
  ProcedureFile p;
  p.statements = {"DECLARE OUTPUT FIELDS",
                  "TOTAL",
                  "NOTE",
                  "CUSTOMER.NAME",
                  "Page Number",
                  "END",
                  "PRINT LINE: TOTAL = 1 ' the first"};
  p.hasLayout = true;
  p.layoutLines = {"before any section", ".HEAD  ", "Report", ".LINE", "[T]", "", ".EMPTY"};
  p.placements = {placement("TOTAL", 5, 1, 12, "FIXED POINT"), placement("total", 3, 1, 6, "INTEGER"),
                  placement("NOTE", 5, 20, 10, "text", 30, 2), placement("CUSTOMER.NAME", 3, 30, 20, "TEXT", 20),
                  placement("Page Number", 3, 60, 4, "INTEGER")};
  return p;
}

TEST(ProcedureLoader, WithoutLayoutThereAreNoSectionsOrPlacements) {
  ProcedureFile p;
  p.statements = {"A = 1:B = 2", "", "' a comment"};
  LoadedProcedure loaded = load(p);
  // The colon splits the first line into two statements that both keep line number 1; the blank
  // line and the comment add none.
  ASSERT_EQ(loaded.statements.count(), 2);
  EXPECT_EQ(loaded.statements.text(2), "B = 2");
  EXPECT_EQ(loaded.statements.line(2), 1);
  EXPECT_TRUE(loaded.layout.sections.empty());
  EXPECT_TRUE(loaded.layout.placements.empty());
  EXPECT_EQ(loaded.misplacedDeclarationLine, 0);
}

TEST(ProcedureLoader, DotLinesNameTheSectionsThatFollowThem) {
  ReportLayout layout = load(report()).layout;
  ASSERT_EQ(layout.sections.size(), 3u);
  EXPECT_EQ(layout.sections[0].name, "HEAD");
  EXPECT_EQ(layout.sections[0].firstLine, 3);
  EXPECT_EQ(layout.sections[0].lastLine, 3);
  EXPECT_EQ(layout.sections[1].firstLine, 5);
  EXPECT_EQ(layout.sections[1].lastLine, 6);
  EXPECT_GT(layout.sections[2].firstLine, layout.sections[2].lastLine) << "the last header has no lines";
  // findSection counts from 1, ignores case and gives 0 for an unknown name, so it is one more
  // than the index into sections.
  EXPECT_EQ(layout.findSection("line"), 2);
  EXPECT_EQ(layout.findSection("NONE"), 0);
}

TEST(ProcedureLoader, KeepsOnlyThePlacementsOfDeclaredNamesAndPadsTheirLines) {
  ReportLayout layout = load(report()).layout;
  ASSERT_EQ(layout.placements.size(), 4u) << "\"total\" is not \"TOTAL\": the names compare exactly";
  EXPECT_EQ(trimRight(layout.placements[0].name), "TOTAL");
  EXPECT_EQ(layout.placements[0].declaredIndex, 1);
  EXPECT_EQ(layout.placements[1].declaredIndex, 2);
  // Page Number ends furthest right on this line: 60 + 4 = 64 characters, which is the 6 of
  // "Report" and 58 blanks.
  EXPECT_EQ(layout.lines[2], "Report" + std::string(58, ' ')) << "to column + width of the last placement";
  EXPECT_EQ(layout.lines[4].size(), 30u);
  EXPECT_EQ(layout.lines[5].size(), 30u) << "NOTE covers two lines";
  EXPECT_EQ(layout.lines[6], ".EMPTY");
}

TEST(ProcedureLoader, PlacementsOfNamesWithoutADotCreateOutputVariables) {
  LoadedProcedure loaded = load(report());
  RunFields fields;
  addSystemVariables(fields, "Screen", "/data");
  // Counted after the system variables are in, so that Page Number already exists when the output
  // variables are added.
  int before = fields.size();
  addOutputVariables(loaded.layout, fields);
  ASSERT_EQ(fields.size(), before + 2) << "not for CUSTOMER.NAME, nor for the system's Page Number";
  int total = fields.find("TOTAL"), note = fields.find("NOTE");
  EXPECT_EQ(fields[total].typeName, "FIXED POINT");
  EXPECT_EQ(fields[total].decimals, 2);
  EXPECT_EQ(fields.number(total), 0.0);
  EXPECT_EQ(fields[note].typeName, "TEXT");
  EXPECT_EQ(fields[note].keyClass, 'T');
  EXPECT_EQ(fields.value(note), std::string(30, ' ')) << "blank text of the data width";
}

TEST(ProcedureLoader, ADeclarationAfterAnotherStatementIsReportedWithItsLine) {
  ProcedureFile p;
  p.statements = {"BEEP", "", "DECLARE OUTPUT FIELDS", "X", "END"};
  EXPECT_EQ(load(p).misplacedDeclarationLine, 3);
}

}  // namespace
}  // namespace kl
