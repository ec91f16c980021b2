/*
 * Checks how a colour scheme becomes the set of screen attributes that the rest of the program
 * paints with. The table test calls schemeColours and computeColourRoles directly, without files.
 * The LoadColours tests go through loadColours, which compares the display type with a name in
 * KL.MSG to choose between the monochrome row and the scheme in force, and for scheme 15 takes the
 * user's own colours from KL.C1. Results land in state.colours.
 */
#include "main/console/colours.h"

#include <gtest/gtest.h>

#include "main/console/settings_file.h"
#include "platform/bytes.h"
#include "tests/support/headless_system.h"

namespace kl {
namespace {

struct RoleRow {
  int scheme;  // 0: the monochrome display (with scheme 2 in force)
  std::array<int, 23> roles;
};

void PrintTo(const RoleRow& r, std::ostream* os) { *os << "scheme " << r.scheme; }

// Flattens the roles into an array so that a whole scheme is compared at once. The order here and
// the order of the numbers in the table must change together, or values are checked against the
// wrong role.
std::array<int, 23> rolesOf(const ColourRoles& r) {
  return {r.defaultText,
          r.blinkingText,
          r.firstAlternateText,
          r.secondAlternateText,
          r.firstWindow,
          r.overlaidWindow,
          r.fieldColour,
          r.alternateFieldColour,
          r.highlightBar,
          r.statusLine,
          r.statusHighlight,
          r.statusAlert,
          r.shadow,
          r.blockShadingBackground,
          r.overlaidAlert,
          r.windowAlert,
          r.secondAlternateOnOverlaid,
          r.secondAlternateOnWindow,
          r.invisibleText,
          r.menuTitleBar,
          r.menuTitleText,
          r.defaultBackground,
          r.fieldBackground};
}

class ColourRoleTable : public ::testing::TestWithParam<RoleRow> {};

// Expected values worked out from the scheme table and the role rules, in the order of
// rolesOf above.
TEST_P(ColourRoleTable, EveryRoleOfEveryScheme) {
  const RoleRow& row = GetParam();
  bool mono = row.scheme == 0;
  int scheme = mono ? 2 : row.scheme;
  // The monochrome display takes its colours from row 0, while the scheme number passed along
  // stays 2.
  ColourRoles roles = computeColourRoles(schemeColours(mono ? 0 : scheme), scheme, mono);
  EXPECT_EQ(rolesOf(roles), row.roles);
}

// An attribute is foreground + 16 * background, with 128 added for blinking. In scheme 1 the
// default text 23 is 7 on 1, and its blinking form is 23 + 128 = 151. Invisible text has the same
// colour twice, such as 17 for 1 on 1. In these rows the field colour equals the overlaid window
// and the alternate field colour equals the first window.
INSTANTIATE_TEST_SUITE_P(
    Schemes, ColourRoleTable,
    ::testing::Values(
        RoleRow{1, {23, 151, 31, 30, 112, 48, 48, 112, 7, 112, 127, 240, 7, 5, 191, 255, 62, 126, 17, 1, 15, 1, 3}},
        RoleRow{2, {27, 155, 31, 30, 127, 78, 78, 127, 15, 112, 127, 255, 7, 7, 207, 255, 78, 126, 17, 1, 15, 1, 4}},
        RoleRow{3, {7, 135, 3, 2, 103, 23, 23, 103, 112, 112, 127, 240, 7, 5, 159, 239, 18, 98, 0, 46, 47, 0, 1}},
        RoleRow{4, {11, 139, 15, 14, 30, 78, 78, 30, 127, 112, 127, 255, 7, 1, 207, 159, 78, 30, 0, 46, 47, 0, 4}},
        RoleRow{5, {48, 176, 63, 62, 23, 112, 112, 23, 7, 112, 127, 240, 7, 1, 255, 159, 126, 30, 51, 1, 15, 3, 7}},
        RoleRow{6, {59, 187, 63, 62, 94, 30, 30, 94, 123, 112, 127, 255, 7, 5, 159, 223, 30, 94, 51, 1, 15, 3, 1}},
        RoleRow{7, {112, 240, 116, 113, 32, 48, 48, 32, 112, 32, 47, 160, 7, 2, 191, 175, 49, 33, 119, 1, 15, 7, 3}},
        RoleRow{8, {123, 251, 127, 126, 31, 63, 63, 31, 94, 32, 47, 175, 7, 1, 191, 159, 62, 30, 119, 1, 15, 7, 3}},
        RoleRow{9, {71, 199, 79, 75, 112, 23, 23, 112, 7, 48, 63, 176, 7, 5, 159, 255, 27, 123, 68, 1, 15, 4, 1}},
        RoleRow{10, {75, 203, 79, 78, 30, 59, 59, 30, 15, 32, 47, 175, 7, 1, 191, 159, 62, 30, 68, 1, 15, 4, 3}},
        RoleRow{11, {32, 160, 33, 36, 48, 112, 112, 48, 7, 112, 127, 240, 7, 3, 255, 191, 116, 52, 34, 1, 15, 2, 7}},
        RoleRow{12, {43, 171, 47, 46, 30, 78, 78, 30, 15, 112, 127, 255, 7, 1, 207, 159, 78, 30, 34, 1, 15, 2, 4}},
        RoleRow{13, {7, 143, 15, 15, 112, 127, 127, 112, 15, 112, 127, 240, 7, 0, 255, 255, 127, 127, 0, 46, 47, 0, 7}},
        RoleRow{14, {7, 143, 15, 15, 112, 112, 112, 112, 15, 112, 127, 240, 7, 0, 240, 240, 127, 127, 0, 46, 47, 0, 7}},
        RoleRow{0, {7, 143, 7, 7, 112, 112, 112, 112, 7, 112, 127, 255, 7, 0, 255, 255, 119, 119, 0, 46, 47, 0, 7}}));

TEST(Colours, AttributeOfFoldsBlinkingForegrounds) {
  // Foregrounds from 16 up mean blinking: 16 is taken off and 128 added. So 31 on 4 gives 15 + 64
  // + 128 = 207.
  EXPECT_EQ(attributeOf(15, 1), 31);
  EXPECT_EQ(attributeOf(16, 7), 240);  // blinking black on grey
  EXPECT_EQ(attributeOf(31, 4), 207);
}

std::string messageFileWithDisplayNames(const std::string& mono, const std::string& colour) {
  // The display names are read from a fixed place in the message file, so blanks fill the 8971
  // bytes before them.
  std::string bytes(8971, ' ');
  bytes += mono + "\r\n" + colour + "\r\nX\r\n";
  return bytes;
}

TEST(LoadColours, FallsBackToTwoColoursWithoutAMessageFile) {
  testing::HeadlessSystem sys;
  // Set to 1 beforehand, so the 2 expected below can only come from loadColours.
  sys.state.borderStyle = 1;
  loadColours(sys.state, 1);
  // 78 is 14 on 4 (14 + 4 * 16). The monochrome display further down gives 112, which is 0 on 7.
  EXPECT_EQ(sys.state.colours.overlaidWindow, 78);
  EXPECT_EQ(sys.state.colours.secondAlternateOnOverlaid, 78);
  EXPECT_EQ(sys.state.borderStyle, 2);
  sys.state.displayType = "MONO";
  loadColours(sys.state, 1);
  EXPECT_EQ(sys.state.colours.overlaidWindow, 112);
}

TEST(LoadColours, TheDisplayTypeBlockChoosesTheRow) {
  testing::HeadlessSystem sys;
  sys.dir.write("KL.MSG", messageFileWithDisplayNames("MONO", "COLOR"));
  sys.state.colourScheme = 4;
  loadColours(sys.state, 2);
  EXPECT_EQ(sys.state.colours.firstWindow, 30);
  sys.state.displayType = "MONO";
  loadColours(sys.state, 2);
  // Scheme 4 is still in force and would give 15 here, so 7 shows that the display type went
  // before the scheme.
  EXPECT_EQ(sys.state.colours.firstAlternateText, 7);  // the monochrome row
}

TEST(LoadColours, SchemeFifteenReadsTheTerminalFile) {
  testing::HeadlessSystem sys;
  sys.dir.write("KL.MSG", messageFileWithDisplayNames("MONO", "COLOR"));
  std::string colours;
  // field 14/2, text 10/0, alt 12, 13, window 1 15/4, window 2 0/3, bar 1/7, status 9/6, shading 5, shadow 8/0
  for (int c : {14, 2, 10, 0, 12, 13, 15, 4, 0, 3, 1, 7, 9, 6, 5, 8, 0}) colours += integerBytes(c);
  writeSetting(sys.files, "KL.C1", kUserColoursOffset, colours);
  sys.state.colourScheme = 15;
  loadColours(sys.state, 2);
  const ColourRoles& r = sys.state.colours;
  // Unlike the rows of the table, scheme 15 has a field colour of its own: 46 here, against 48 for
  // the overlaid window.
  EXPECT_EQ(r.fieldColour, 14 + 32);
  EXPECT_EQ(r.defaultText, 10);
  // The text colour 10 plus 16 for blinking is 26, which gives 10 + 128 = 138.
  EXPECT_EQ(r.blinkingText, attributeOf(26, 0));
  EXPECT_EQ(r.firstWindow, 15 + 64);
  EXPECT_EQ(r.overlaidWindow, 48);
  EXPECT_EQ(r.alternateFieldColour, 79);
  // The alert keeps the status line's background 6 under a blinking 15: 15 + 96 + 128 = 239.
  EXPECT_EQ(r.statusAlert, attributeOf(31, 6));
  EXPECT_EQ(r.shadow, 8);
}

}  // namespace
}  // namespace kl
