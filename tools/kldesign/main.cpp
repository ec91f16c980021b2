// kldesign: one subcommand per file; this table only maps the first argument to it.
#include <cstdio>
#include <cstring>

#include "tools/kldesign/build_command.h"
#include "tools/kldesign/check_command.h"
#include "tools/kldesign/dictionary_command.h"
#include "tools/kldesign/dump_command.h"
#include "tools/kldesign/eval_command.h"
#include "tools/kldesign/export_command.h"
#include "tools/kldesign/import_command.h"
#include "tools/kldesign/repair_command.h"
#include "tools/kldesign/sources_command.h"

namespace {

// One row of the dispatch table: the word typed by the user and the function that takes over,
// whose result becomes the exit code of the process.
struct Command {
  const char* name;
  int (*run)(int argc, char** argv);  // argv[0] is the subcommand itself
};

// A new subcommand needs a row here and its own lines in the usage text of main, which is not
// derived from this table.
const Command kCommands[] = {
    {"build", kl::design::buildCommand},           {"dump", kl::design::dumpCommand},
    {"sources", kl::design::sourcesCommand},       {"eval", kl::design::evalCommand},
    {"dictionary", kl::design::dictionaryCommand}, {"check", kl::design::checkCommand},
    {"repair", kl::design::repairCommand},         {"export", kl::design::exportCommand},
    {"import", kl::design::importCommand},
};

}  // namespace

// Falls through to the usage text both when no subcommand is given and when the word matches no
// row.
int main(int argc, char** argv) {
  if (argc >= 2) {
    for (const Command& c : kCommands) {
      // The match is exact, so "Import" is not "import". Dropping the program name shifts the
      // arguments by one: "kldesign import D F X" arrives as argc 4 with argv[1] equal to "D",
      // which is why a subcommand starts reading at index 1.
      if (std::strcmp(argv[1], c.name) == 0) return c.run(argc - 1, argv + 1);
    }
  }
  std::fprintf(stderr,
               "usage: kldesign build SRC... DIR          compile source folders into a data directory\n"
               "       kldesign dump FILE...              show system files as text\n"
               "       kldesign sources DIR OUT           write a source folder for a data directory\n"
               "       kldesign eval [OPTION]... FORMULA  evaluate a formula as a form would\n"
               "       kldesign dictionary WORDLIST DIR   build the spelling dictionary KL.D01 of DIR from a\n"
               "                                          word list, one word a line (UTF-8)\n"
               "       kldesign check DIR [--json]        check every file of a data directory\n"
               "       kldesign repair DIR [FORM...]      recover, pack unsound forms, list the directories anew\n"
               "       kldesign export DIR FORM [--format csv|dbf] [--index FIELD] [--deleted] [--no-header]\n"
               "                       [-o FILE]          write a form's records as CSV or a dBASE III table\n"
               "       kldesign import DIR FORM FILE [--kind dbf|csv|fixed|lines] [--replace] [--skip N]\n"
               "                       [--header]         import records as the Import menu does\n");
  // The same code importCommand returns for a usage mistake, distinct from the 1 it returns for an
  // import that fails.
  return 2;
}
