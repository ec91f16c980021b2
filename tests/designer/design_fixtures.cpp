/*
 * Writes small source trees to disk, builds them into target directories, and turns directories
 * into maps from file name to contents and back. A test adds sources to a SourceTree, passes its
 * folders to buildFolders, and compares snapshots taken before and after. The buildFolders that
 * takes a path prepares the directory and hands over to the one that takes a FileSystem, where the
 * sources are read and built. Errors of a build are not caught here but go on to the test.
 */
#include "tests/designer/design_fixtures.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "main/storage/form_locks.h"
#include "main/storage/maintenance_lock.h"
#include "platform/posix_file_system.h"
#include "tests/support/shipped_files.h"
#include "tools/kldesign/application.h"

namespace kl::testing {

std::string projectFolder(const std::string& relative) {
  // If the variable is not set, paths start from the current directory, so a test run by hand must
  // then be started in the project's root.
  const char* root = std::getenv("KL_SOURCE_DIR");
  return std::string(root ? root : ".") + "/" + relative;
}

void SourceTree::add(const std::string& folder, const std::string& name, const std::string& text) {
  std::filesystem::create_directories(this->folder(folder));
  // Opening the file empties it, so adding a name a second time replaces the source. Binary mode
  // writes the line ends just as the test gives them.
  std::ofstream out(path(folder, name), std::ios::binary);
  out << text;
}

std::string SourceTree::path(const std::string& folder, const std::string& name) const {
  return this->folder(folder) + "/" + name;
}

// Tests rely on details of this text. They search for the NAME placeholder and the indexed line,
// and they append to TERMS, which is the last field only when the records are left out.
std::string smallCustomerForm(const std::string& nameHelp, bool withRecords) {
  std::string form = R"(form CUSTOMER
title Customers
page
 [ACCOUNT ] [NAME              ] [TERMS     ]
end page
field ACCOUNT
  type INTEGER
  unique
field NAME
  indexed
  help )" + nameHelp +
                     R"(
field TERMS
  type CHOICE
  choices TERMS.CHO
)";
  // Record 3 is deleted, and records 1 and 4 have names that differ only in case and share the
  // same terms.
  const char* records = R"(records ACCOUNT | NAME | TERMS
  1 | Harper | Cash
  2 | Lindqvist | Net 30
deleted: 3 | Gone |
  4 | harper | Cash
)";
  return withRecords ? form + records : form;
}

// The menu and the relationship refer to the form by its title and the relationship also uses
// ACCOUNT, so a customerForm passed in must keep both.
void addSmallApplication(SourceTree& tree, const std::string& folder, const std::string& customerForm) {
  tree.add(folder, "customer.form", customerForm);
  tree.add(folder, "terms.choice", "choices TERMS.CHO\ntitle Terms\nitems\nCash\nNet 30\nend items\n");
  tree.add(folder, "list.proc", "procedure LIST\ntitle List\nstatements\nBEEP\nend statements\n");
  tree.add(folder, "app.menu", "menu TOP\n  password PW\n  item Customers | Data Entry | Customers\n");
  tree.add(
      folder, "app.rel",
      "relationship SELF\n  owner Customers\n  owner key ACCOUNT\n  secondary Customers\n  secondary key ACCOUNT\n");
}

design::BuildReport buildFolders(const std::vector<std::string>& folders, const std::string& dir) {
  std::filesystem::create_directories(dir);
  std::filesystem::path target(dir);
  // The file system is rooted in the parent, and the target is passed on as a name within it:
  // "tmp/target" becomes "tmp" and "target". A path ending in a slash would leave that name empty.
  PosixFileSystem files(target.parent_path().string());
  return buildFolders(files, folders, target.filename().string());
}

design::BuildReport buildFolders(FileSystem& files, const std::vector<std::string>& folders,
                                 const std::string& target) {
  design::Application app = design::readApplication(folders);
  return design::buildApplication(files, app, target);
}

std::map<std::string, std::string> snapshot(const std::string& dir) {
  std::map<std::string, std::string> files;
  // A directory that does not exist gives the same empty map as one with no files in it.
  if (!std::filesystem::exists(dir)) return files;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    // Only locked, never written: its presence says nothing of what the build did.
    if (e.path().filename() == kMaintenanceLockFile || isFormLockFileName(e.path().filename().string())) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    files[e.path().filename().string()] = s.str();
  }
  return files;
}

void restoreSnapshot(const std::string& dir, const std::map<std::string, std::string>& files) {
  // Everything in the directory is deleted first, so that no file from an earlier state remains.
  // Pass only directories that belong to the test.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directory(dir);
  // Each stream is a temporary that closes at the end of its statement, so the files are complete
  // when the function returns.
  for (const auto& [name, bytes] : files) std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
}

std::map<std::string, std::string> sampleSnapshot() {
  TempDirectory built;
  buildFolders({projectFolder("data/system"), projectFolder("data/sample")}, built.path() + "/demo");
  std::map<std::string, std::string> sample = snapshot(built.path() + "/demo");
  // These two come from the shipped files and take the place of whatever the build left under the
  // same names.
  for (const char* name : {"KL.MSG", "KL.C0"}) sample[name] = shippedFile(name);
  return sample;
}

}  // namespace kl::testing
