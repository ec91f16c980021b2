/*
 * Walks the directories of forms, procedures and choice lists in a data directory and turns each
 * listed file that exists into a source text, which one shared SourceFolder names, converts to
 * UTF-8 and counts. A listed file that is missing is passed over without a message. Failures
 * travel as exceptions up to the command, which prints them and returns 1; sources written before
 * that stay on disk.
 */
#include "tools/kldesign/sources_command.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "main/storage/directory_files.h"
#include "platform/bytes.h"
#include "platform/code_page.h"
#include "platform/posix_file_system.h"
#include "tools/kldesign/application.h"
#include "tools/kldesign/dump_forms.h"

namespace kl::design {

namespace {

class SourceFolder {
 public:
  explicit SourceFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // name: the file name without its ending; a second one of the same name gets a number.
  void write(std::string name, const std::string& ending, const std::string& codePageText) {
    std::string stem = lowerCase(name);
    // Names are unique per ending, so orders.form and orders.proc can stand side by side, while a
    // second orders.form becomes orders-2.form and a third orders-3.form.
    for (int n = 2; !used_.insert(stem + ending).second; ++n) stem = lowerCase(name) + "-" + std::to_string(n);
    std::ofstream out(folder_ / (stem + ending), std::ios::binary);
    out << utf8Text(codePageText);
    if (!out) throw std::runtime_error("cannot write " + (folder_ / (stem + ending)).string());
    ++written_;
  }
  int written() const { return written_; }

 private:
  std::filesystem::path folder_;
  std::set<std::string> used_;
  int written_ = 0;
};

// A name without a dot comes back whole, since substr then runs to the end.
std::string baseOf(const std::string& name) { return name.substr(0, name.find('.')); }

}  // namespace

int writeSourceFolder(FileSystem& files, const std::string& out) {
  std::filesystem::create_directories(out);
  SourceFolder folder(out);
  // The order of these steps decides who keeps the plain name: system forms are written first, so
  // a listed form of the same name gets the number.
  for (std::string_view system : {kMenusDefinition, kRelationDefinition}) {
    if (files.exists(system)) {
      folder.write(std::string(system == kMenusDefinition ? kMenusBase : kRelationBase), ".form",
                   dumpDefinition(files, std::string(system)));
    }
  }
  for (const FormDirectoryEntry& e : readFormDirectory(files)) {
    std::string def = upperCase(e.fileName) + ".DEF";
    std::string dat = upperCase(e.fileName) + ".DAT";
    if (!files.exists(def)) continue;
    std::string text = dumpDefinition(files, def);
    // Records are appended to the definition's text, so a form and its data share one source file.
    if (files.exists(dat)) text += "\n" + dumpRecords(files, dat);
    folder.write(e.fileName, ".form", text);
  }
  for (const ProcedureDirectoryEntry& e : readProcedureDirectory(files)) {
    std::string base = upperCase(e.fileName);
    if (!files.exists(base + ".PRO")) continue;
    folder.write(base, ".proc", dumpProcedure(files, base + ".PRO"));
    // The input form shares the .form names with the forms above and is numbered if its name is
    // taken.
    if (files.exists(base + ".DEF")) folder.write(base, ".form", dumpDefinition(files, base + ".DEF"));
  }
  for (const ChoiceDirectoryEntry& e : readChoiceDirectory(files)) {
    std::string name = upperCase(e.fileName);
    // The directory entry already carries its file ending, which is dropped here: COLORS.A and
    // COLORS.B give colors.choice and colors-2.choice.
    if (files.exists(name)) folder.write(baseOf(name), ".choice", dumpChoiceList(files, name));
  }
  // A missing file counts as size 0, so neither a missing nor an empty one gives a source.
  if (files.fileSize("MENUS.DAT").value_or(0) > 0) folder.write("menus", ".menu", dumpMenus(files));
  if (files.fileSize("RELATION.DAT").value_or(0) > 0) folder.write("relations", ".rel", dumpRelationships(files));
  return folder.written();
}

int sourcesCommand(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kldesign sources DIR OUT\n");
    return 2;
  }
  try {
    PosixFileSystem files(std::filesystem::absolute(argv[1]).lexically_normal().string());
    int written = writeSourceFolder(files, argv[2]);
    std::printf("kldesign: %d source files written to %s\n", written, argv[2]);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kldesign: %s\n", e.what());
    return 1;
  }
}

}  // namespace kl::design
