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
  EXPECT_EQ(open.modesOf("Customer"), (std::vector<int>{1, 2}));
  EXPECT_EQ(open.modesOf("data2\\orders"), (std::vector<int>{0}));
  EXPECT_EQ(open.modesOf("ORDERS"), (std::vector<int>{}));  // another directory's form
  open.releaseAll();
  EXPECT_TRUE(open.empty());
  EXPECT_EQ(open.modesOf("CUSTOMER"), (std::vector<int>{}));
}

}  // namespace
}  // namespace kl
