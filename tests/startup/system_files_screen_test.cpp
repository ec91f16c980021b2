/*
 * Runs checkSystemFiles against a full set of system files that a test then damages, or with a
 * chosen drive and free space, and reads the outcome off the emulated screen. Checked builds that
 * world in its constructor, so a test changes files and types keys first and calls the check last.
 * With no key typed, a box that waits for one ends in ScriptExhausted and stays on the screen to
 * be read. With the key typed, the call returns: false when the program must end, true when it may
 * go on.
 */
#include "main/startup/system_files.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "main/console/screen_dump.h"
#include "platform/bytes.h"
#include "platform/headless_terminal.h"
#include "platform/posix_file_system.h"
#include "tests/startup/startup_fixture.h"

namespace kl {
namespace {

// The machine's files, with the drive and the free space a test chooses.
class ChosenDriveFileSystem : public FileSystem {
 public:
  // Keeps only a reference, so the wrapped file system must outlive this one. The drive and the
  // free space are answered here; everything else is passed on.
  ChosenDriveFileSystem(FileSystem& files, std::optional<char> drive, uint64_t freeSpace)
      : files_(files), drive_(drive), free_(freeSpace) {}
  std::unique_ptr<File> open(std::string_view name, OpenMode mode) override { return files_.open(name, mode); }
  std::optional<DirectoryEntry> stat(std::string_view name) override { return files_.stat(name); }
  void remove(std::string_view name) override { files_.remove(name); }
  void rename(std::string_view from, std::string_view to) override { files_.rename(from, to); }
  std::vector<DirectoryEntry> find(std::string_view pattern) override { return files_.find(pattern); }
  uint64_t freeSpace() override { return free_; }
  void makeDirectory(std::string_view name) override { files_.makeDirectory(name); }
  void removeDirectory(std::string_view name) override { files_.removeDirectory(name); }
  std::string currentDirectory() override { return files_.currentDirectory(); }
  void changeDirectory(std::string_view name) override { files_.changeDirectory(name); }
  std::optional<char> currentDrive() override { return drive_; }
  std::string hostPath(std::string_view name) override { return files_.hostPath(name); }
  std::unique_ptr<FileLock> openLock(std::string_view name) override { return files_.openLock(name); }

 private:
  FileSystem& files_;
  std::optional<char> drive_;
  uint64_t free_;
};

// Keeps every screen the program showed, for screens that pass without a key.
class RecordingTerminal : public HeadlessTerminal {
 public:
  void present(const ScreenImage& image) override {
    HeadlessTerminal::present(image);
    shown.push_back(image);
  }
  // Row and column count from 1, so (8, 19) starts at index 7 * kColumns + 18. The comparison
  // takes its length from the text alone, so the text must fit into the image from that place on.
  bool everShowed(int row, int column, std::string_view text) const {
    for (const ScreenImage& image : shown)
      if (std::equal(text.begin(), text.end(), image.chars.begin() + (row - 1) * kColumns + (column - 1))) return true;
    return false;
  }
  std::vector<ScreenImage> shown;
};

// The members are built in the order they are declared: machineFiles needs the path of dir, files
// wraps machineFiles, and state takes terminal and files. None may move above one it uses.
struct Checked {
  testing::TempDirectory dir;
  RecordingTerminal terminal;
  PosixFileSystem machineFiles{dir.path(), DriveMap{}};
  ChosenDriveFileSystem files;
  SystemState state;
  // The default free space is the smallest amount the low space test accepts without a warning.
  explicit Checked(std::optional<char> drive = std::nullopt, uint64_t freeSpace = 1'000'000)
      : files(machineFiles, drive, freeSpace), state(terminal, files) {
    testing::writeSystemFiles(dir);
    state.colours = computeColourRoles(schemeColours(2), 2, false);
    terminal.setPatience(1000);
  }
  std::string row(int r) const { return trimRight(screenRow(state.console, r)); }
  std::string text(int r, int from, int to) const { return screenText(state.console, r, from, to); }
  // The text stands on the screen from (r, column) on.
  std::string at(int r, int column, std::string_view t) const {
    // Both columns are inclusive, hence the - 1: five characters at column 15 are read from 15 to
    // 19.
    return text(r, column, column + static_cast<int>(t.size()) - 1);
  }
};

struct MissingCase {
  std::vector<const char*> emptied;
  const char* named;
};
void PrintTo(const MissingCase& c, std::ostream* os) { *os << "names " << c.named; }

class MissingSystemFiles : public ::testing::TestWithParam<MissingCase> {};

// A file is missing when it is absent or empty; the last missing one is named.
TEST_P(MissingSystemFiles, NameTheLastMissingFile) {
  Checked c;
  bool absent = true;
  // Removing and emptying take turns, so both kinds of damage occur in one run: with four names,
  // KL.C0 and KL.PRS are removed while KL.MSG and KL.REL stay with no bytes.
  for (const char* name : GetParam().emptied) {
    if (absent)
      c.machineFiles.remove(name);
    else
      c.dir.write(name, "");
    absent = !absent;
  }
  EXPECT_THROW(checkSystemFiles(c.state), ScriptExhausted);
  std::string message = "The System file - " + std::string(GetParam().named) + " - is missing or corrupt";
  EXPECT_EQ(c.at(8, 15, message), message);
  EXPECT_EQ(c.at(13, 28, "Press any Key to exit"), "Press any Key to exit");
  EXPECT_EQ(c.state.console.readAttributeAt(13, 28), c.state.colours.secondAlternateOnOverlaid);

  // A fresh system, because the first check was left by an exception. This time the key is typed,
  // so the check gets past its box and returns.
  Checked again;
  for (const char* name : GetParam().emptied) again.machineFiles.remove(name);
  again.terminal.type("{wait 500}x");
  EXPECT_FALSE(checkSystemFiles(again.state));
  EXPECT_EQ(again.row(2), "Bye!");
}

INSTANTIATE_TEST_SUITE_P(Files, MissingSystemFiles,
                         ::testing::Values(MissingCase{{"KL.MSG"}, "KL.MSG"}, MissingCase{{"KL.PRS", "KL.C0"}, "KL.C0"},
                                           MissingCase{{"KL.REL", "KL.MSG"}, "KL.REL"},
                                           MissingCase{{"KL.C0", "KL.MSG", "KL.PRS", "KL.REL"}, "KL.C0"}));

// A message file cut short would leave screens without their texts.
TEST(SystemFiles, AMessageFileThatEndsBeforeItsLastBlockIsCorrupt) {
  Checked c;
  // The shortened file still has bytes, so a test for an absent or empty file alone would let it
  // pass.
  c.dir.write("KL.MSG", testing::messageFileFixture().substr(0, 9000));
  EXPECT_THROW(checkSystemFiles(c.state), ScriptExhausted);
  std::string message = "The System file - KL.MSG - is missing or corrupt";
  EXPECT_EQ(c.at(8, 15, message), message);
}

TEST(SystemFiles, AnEmptyProgramFileIsTheWrongDirectory) {
  Checked c;
  c.dir.write("KL.OVL", "");
  int64_t started = c.state.console.milliseconds();
  EXPECT_FALSE(checkSystemFiles(c.state));  // no key is needed
  // With no key to wait for, the notice has to stay up by time: at least 7000 ms on the console's
  // own clock.
  EXPECT_GE(c.state.console.milliseconds() - started, 7000);
  EXPECT_EQ(c.terminal.beeps().size(), 2u);
  EXPECT_EQ(c.row(2), "Bye!");

  // The notice passes by itself, so it is looked for in every recorded image and not on the final
  // screen.
  EXPECT_TRUE(c.terminal.everShowed(8, 19, "            - WRONG DIRECTORY-"));
  EXPECT_TRUE(c.terminal.everShowed(12, 17, "  then type \"KL\""));
}

TEST(SystemFiles, AFloppyDriveIsRefused) {
  Checked c('A');
  EXPECT_THROW(checkSystemFiles(c.state), ScriptExhausted);
  EXPECT_EQ(c.at(8, 17, "Kelvane can not be run from a floppy drive."), "Kelvane can not be run from a floppy drive.");
  EXPECT_EQ(c.at(12, 17, "restart by typing \"KL\""), "restart by typing \"KL\"");
  EXPECT_EQ(c.at(14, 30, "Press any Key to exit"), "Press any Key to exit");

  Checked c2('C');
  EXPECT_TRUE(checkSystemFiles(c2.state));
}

TEST(SystemFiles, LowDiskSpaceIsAWarningOnly) {
  // One byte below the limit brings the warning; the last case, exactly at the limit, must stay
  // silent.
  Checked low(std::nullopt, 999'999);
  EXPECT_THROW(checkSystemFiles(low.state), ScriptExhausted);
  EXPECT_EQ(low.at(11, 28, "Remaining Disk Space Low"), "Remaining Disk Space Low");

  Checked warned(std::nullopt, 999'999);
  warned.terminal.type("{wait 500}{Enter}");
  EXPECT_TRUE(checkSystemFiles(warned.state));

  Checked enough(std::nullopt, 1'000'000);
  EXPECT_TRUE(checkSystemFiles(enough.state));
  EXPECT_TRUE(enough.terminal.beeps().empty());
}

TEST(SystemFiles, AMissingDictionaryOnlySetsItsFlag) {
  Checked c;
  EXPECT_TRUE(checkSystemFiles(c.state));
  EXPECT_FALSE(c.state.dictionaryMissing);
  // The same state is checked a second time, so the flag must change from the value the first
  // check left.
  c.machineFiles.remove("KL.D01");
  EXPECT_TRUE(checkSystemFiles(c.state));
  EXPECT_TRUE(c.state.dictionaryMissing);
}

}  // namespace
}  // namespace kl
