// The lock files of a terminal's scratch forms (the picklist, the subindexes, the temporary
// form) go with the forms' other files, and only once this program has let go of them; a
// form that terminals share keeps its lock file, the very file the others have open.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/file_lock.h"
#include "tests/procedures/procedure_fixture.h"

namespace kl {
namespace {

namespace fs = std::filesystem;

// The form Boats (base BOATS), NAME indexed.
struct BoatsFixture : testing::ProcedureFixture {
  BoatsFixture() {
    source("boats.form",
           "form BOATS\ntitle Boats\npage\n[CODE  ] [NAME      ] [LENGTH]\nend page\n"
           "field CODE\n  type INTEGER\nfield NAME\n  indexed\nfield LENGTH\n  type INTEGER\n"
           "records CODE | NAME | LENGTH\n  1 | Osprey | 30\n  2 | Puffin | 12\n  3 | Gannet | 45\n");
  }

  // The lock files this program holds open although their names are gone: another program
  // opening the name would lock a different file.
  std::vector<std::string> deletedLockFilesHeld() const {
    std::vector<std::string> held;
    for (const fs::directory_entry& fd : fs::directory_iterator("/proc/self/fd")) {
      std::error_code error;
      std::string target = fs::read_symlink(fd.path(), error).string();
      if (!error && target.rfind(dir.path(), 0) == 0 && target.find(".LOC (deleted)") != std::string::npos)
        held.push_back(target);
    }
    return held;
  }
};

const std::string kVariables = "DECLARE VARIABLES\nN AS NUMBER\nEND\n";
const std::string kPickBoats =
    "CLEAR RECORDS FROM PICKLIST\nFOR Boats\nFOR PICKLIST NEW RECORD\nPICKLIST.Item = BOATS.NAME\nNEXT\nNEXT\n";

TEST(ScratchLockFiles, ThePicklistsLockFileGoesWithItsFiles) {
  BoatsFixture f;
  f.procedure("PICK", "Pick", kVariables + kPickBoats + "FOR PICKLIST\nN = N + 1\nNEXT\n");
  f.procedure("DROP", "Drop", kVariables + "CLEAR RECORDS FROM PICKLIST\n");
  f.build();
  for (int run = 1; run <= 2; ++run) {
    f.run("Pick");
    EXPECT_EQ(f.value("N"), "3") << "run " << run;
    EXPECT_TRUE(f.dir.exists("PICK1.DAT")) << "the picklist stays for the next run";
    EXPECT_TRUE(f.dir.exists("PICK1.LOC")) << "run " << run << ": taken again after the clearing";
    EXPECT_EQ(f.deletedLockFilesHeld(), std::vector<std::string>{}) << "run " << run;
  }
  f.dir.write("PICK2.LOC", "");
  f.run("Drop");
  EXPECT_FALSE(f.end().failed()) << f.end().errorMessage;
  for (const char* gone : {"PICK1.DAT", "PICK1.2", "PICK1.LOC"}) EXPECT_FALSE(f.dir.exists(gone)) << gone;
  EXPECT_TRUE(f.dir.exists("PICK2.LOC")) << "another terminal's picklist is its own";
  EXPECT_EQ(f.deletedLockFilesHeld(), std::vector<std::string>{});
}

TEST(ScratchLockFiles, TheSubindexesShareOneLockFileThatGoesWithTheLastOfThem) {
  BoatsFixture f;
  f.procedure("FILL", "Fill",
              kVariables +
                  "FOR Boats\nSUBINDEX LENGTH AS 1\nSUBINDEX NAME AS 2\nNEXT\n"
                  "CLEAR RECORDS FROM SUBINDEX 1\n");
  f.procedure("ONE", "One", kVariables + "FOR Boats\nSUBINDEX LENGTH AS 1\nNEXT\nCLEAR RECORDS FROM SUBINDEX 1\n");
  f.procedure("NONE", "None", kVariables + "N = 1\n");
  f.build();
  f.run("Fill");
  EXPECT_FALSE(f.end().failed()) << f.end().errorMessage;
  EXPECT_FALSE(f.dir.exists("S1BINDEX.1"));
  EXPECT_TRUE(f.dir.exists("S1BINDEX.2"));
  EXPECT_TRUE(f.dir.exists("S1BINDEX.LOC")) << "subindex 2 still uses it";

  f.dir.write("S2BINDEX.LOC", "");
  f.run("None");
  EXPECT_FALSE(f.dir.exists("S1BINDEX.2")) << "a run starts without the last run's subindexes";
  EXPECT_FALSE(f.dir.exists("S1BINDEX.LOC")) << "nor their lock file";
  EXPECT_TRUE(f.dir.exists("S2BINDEX.LOC")) << "another terminal's subindexes are its own";

  f.run("One");
  EXPECT_FALSE(f.end().failed()) << f.end().errorMessage;
  EXPECT_FALSE(f.dir.exists("S1BINDEX.LOC")) << "cleared with the only subindex";
  EXPECT_EQ(f.deletedLockFilesHeld(), std::vector<std::string>{});
}

TEST(ScratchLockFiles, TheTemporaryFormsLockFileGoesButTheFormItReplacedKeepsItsOwn) {
  BoatsFixture f;
  f.procedure("SWAP", "Swap",
              kVariables +
                  "CREATE TEMP AS Boats\nFOR Boats WITH NAME IN ORDER\nFOR TEMP NEW RECORD\n"
                  "TEMP.CODE = BOATS.CODE\nTEMP.NAME = BOATS.NAME\nNEXT\nNEXT\nRENAME TEMP AS Boats\n"
                  "FOR Boats\nN = N + 1\nNEXT\n");
  f.build();
  // Another terminal has the form's lock file open, as it has while it runs.
  std::unique_ptr<FileLock> other = f.disk.openLock("BOATS.LOC");
  f.run("Swap");
  EXPECT_FALSE(f.end().failed()) << f.end().errorMessage;
  EXPECT_EQ(f.value("N"), "3");
  EXPECT_FALSE(f.dir.exists("S1ARE.DAT"));
  EXPECT_FALSE(f.dir.exists("S1ARE.LOC")) << "the temporary form goes whole at the end of the run";
  EXPECT_EQ(f.deletedLockFilesHeld(), std::vector<std::string>{});

  ASSERT_TRUE(other->tryLock(LockKind::Exclusive, kWholeFile));
  EXPECT_TRUE(f.disk.openLock("BOATS.LOC")->heldElsewhere(LockKind::Shared, kWholeFile))
      << "the other terminal's lock file is still the form's";
}

}  // namespace
}  // namespace kl
