/*
 * Holds forms in several modes through one OpenForms and asks which modes are in force. Names
 * match in any letter case but only with their directory, and holding a form twice adds a mode to
 * it.
 */
#include "main/storage/open_forms.h"

#include <gtest/gtest.h>

#include "platform/posix_file_system.h"
#include "tests/support/temp_directory.h"

namespace kl {
namespace {

TEST(OpenForms, ListsEachFormWithTheModesItIsHeldWithUntilAllAreLetGo) {
  testing::TempDirectory dir;
  PosixFileSystem files(dir.path(), {});
  files.makeDirectory("DATA2");
  FormLocks locks(files);
  OpenForms open(locks);
  EXPECT_TRUE(open.empty());
  EXPECT_TRUE(open.hold("CUSTOMER", 1));
  EXPECT_TRUE(open.hold("DATA2\\ORDERS", 0));
  EXPECT_TRUE(open.hold("customer", 2));  // a second FOR over the same form
  EXPECT_TRUE(open.heldWithAny("Customer", {1}));
  EXPECT_TRUE(open.heldWithAny("Customer", {0, 2}));
  // One matching mode is enough, but CUSTOMER is held in 1 and 2, so neither 0 nor 3 matches.
  EXPECT_FALSE(open.heldWithAny("Customer", {0, 3}));
  EXPECT_TRUE(open.heldWithAny("data2\\orders", {0}));
  EXPECT_FALSE(open.heldWithAny("ORDERS", {0, 1, 2, 3}));  // another directory's form
  open.releaseAll();
  EXPECT_TRUE(open.empty());
  EXPECT_FALSE(open.heldWithAny("CUSTOMER", {1, 2}));
}

}  // namespace
}  // namespace kl
