/*
 * Picks the dump for a file from its name alone and prints the result. dumpCommand splits each
 * path into folder and upper-case name, opens the folder as a file system and passes both to
 * dumpFile, whose tests run from special names to general ones and end in dumpOtherFile. The text
 * stays in code page 437 until it is printed.
 */
#include "tools/kldesign/dump_command.h"

#include <cstdio>
#include <filesystem>

#include "main/storage/directory_files.h"
#include "platform/bytes.h"
#include "platform/code_page.h"
#include "platform/posix_file_system.h"
#include "tools/kldesign/application.h"
#include "tools/kldesign/dump_files.h"
#include "tools/kldesign/dump_forms.h"
#include "tools/kldesign/dump_index.h"

namespace kl::design {

namespace {

bool allDigits(const std::string& s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos; }

// The directory's names are upper-cased before comparing, so the name given must already be in
// upper case.
bool listedChoiceList(FileSystem& files, const std::string& name) {
  for (const ChoiceDirectoryEntry& e : readChoiceDirectory(files)) {
    if (upperCase(e.fileName) == name) return true;
  }
  return false;
}

}  // namespace

std::string dumpFile(FileSystem& files, const std::string& name) {
  std::optional<DirectoryEntry> entry = files.stat(name);
  if (!entry) return "# " + name + ": no such file\n";
  if (entry->isDirectory) return "# " + name + ": a folder\n";
  // The split is at the first dot; a name without one is all base and has an empty extension.
  std::string base = name.substr(0, name.find('.'));
  std::string extension = name.find('.') == std::string::npos ? "" : name.substr(name.find('.') + 1);
  if (name == kMenusDefinition || name == kRelationDefinition || extension == "DEF") return dumpDefinition(files, name);
  if (extension == "PRO") return dumpProcedure(files, name);
  if (name == "MENUS.DAT") return dumpMenus(files);
  if (name == "RELATION.DAT") return dumpRelationships(files);
  // MENUS.DAT and RELATION.DAT have to be caught before this general case. A DAT file without a
  // definition falls through to the later tests.
  if (extension == "DAT" && files.exists(definitionFileOf(base))) return dumpRecords(files, name);
  if (allDigits(extension)) return dumpIndex(files, name);
  if (name == kFormDirectory || name == kProcedureDirectory || name == kChoiceDirectory) {
    return dumpDirectoryFile(files, name);
  }
  if (extension == "CHO" || listedChoiceList(files, name)) return dumpChoiceList(files, name);
  if (base == "KL" && extension.size() == 2 && extension[0] == 'C' && allDigits(extension.substr(1))) {
    return dumpSettings(files, name);
  }
  // allDigits refuses an empty string, so MENUS3 matches but plain MENUS does not.
  if (extension.empty() && name.rfind("MENUS", 0) == 0 && allDigits(name.substr(5))) {
    return dumpWorkingMenus(files, name);
  }
  if (name == "KL.MSG") return dumpMessageFile(files, name);
  if (name == "KL.PRS") return dumpPrinterFile(files, name);
  return dumpOtherFile(files, name);
}

int dumpCommand(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kldesign dump FILE...\n");
    return 2;
  }
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path path = std::filesystem::absolute(argv[i]).lexically_normal();
    // An exception costs only its own file: the loop goes on and the exit code becomes 1. The dump
    // is built before the heading is printed, so a failed file leaves no heading behind.
    try {
      PosixFileSystem files(path.parent_path().string());
      std::string text = dumpFile(files, upperCase(path.filename().string()));
      if (argc > 2) std::printf("%s==> %s <==\n", i > 1 ? "\n" : "", argv[i]);
      std::fputs(utf8Text(text).c_str(), stdout);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "kldesign: %s: %s\n", argv[i], e.what());
      status = 1;
    }
  }
  return status;
}

}  // namespace kl::design
