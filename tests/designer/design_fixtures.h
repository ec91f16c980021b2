#pragma once
// Source folders written by tests, builds into temporary data directories, and
// snapshots of what a directory holds.
#include <map>
#include <string>
#include <vector>

#include "tests/support/temp_directory.h"
#include "tools/kldesign/build.h"

namespace kl::testing {

// A folder of the project's own sources: "data/system", "data/sample".
std::string projectFolder(const std::string& relative);

class SourceTree {
 public:
  // Writes a source file (UTF-8 text) into the folder, creating it.
  void add(const std::string& folder, const std::string& name, const std::string& text);
  std::string folder(const std::string& name) const { return root_.path() + "/" + name; }
  std::string path(const std::string& folder, const std::string& name) const;

 private:
  TempDirectory root_;
};

// The customer form of the small application: ACCOUNT (INTEGER, unique), NAME (indexed,
// with the given help text), TERMS (CHOICE of TERMS.CHO); with records, four of them
// (accounts 1, 2, 4 live, 3 deleted).
std::string smallCustomerForm(const std::string& nameHelp, bool withRecords);

// A small application beside the given customer form (title Customers, an INTEGER field
// ACCOUNT): the choice list TERMS.CHO (Cash, Net 30), a procedure LIST, a menu TOP with
// the password PW, and the relationship SELF from Customers to itself on ACCOUNT.
void addSmallApplication(SourceTree& tree, const std::string& folder, const std::string& customerForm);

// Builds the folders into dir (a path); throws what the build throws.
design::BuildReport buildFolders(const std::vector<std::string>& folders, const std::string& dir);

// Builds the folders through files into target, a folder of files.
design::BuildReport buildFolders(FileSystem& files, const std::vector<std::string>& folders, const std::string& target);

// Every file of a directory by name with its bytes (but the maintenance lock's, which is
// never written), and a directory made to hold exactly those files (created or emptied
// first).
std::map<std::string, std::string> snapshot(const std::string& dir);
void restoreSnapshot(const std::string& dir, const std::map<std::string, std::string>& files);

// The sample application built afresh from its sources, with the shipped files the
// designer does not write (the message file, whose patterns the directory rebuild reads,
// and the common settings), as a snapshot.
std::map<std::string, std::string> sampleSnapshot();

}  // namespace kl::testing
