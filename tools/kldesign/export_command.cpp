/*
 * Exports a form's records as CSV or a dBASE table. exportCommand parses the arguments and lets
 * onDataDirectory supply the storage for exportTo, which builds the whole output in memory before
 * opening the target, so an ExportError leaves an existing file as it was. Warnings and the record
 * count go to standard error, apart from data on standard output.
 */
#include "tools/kldesign/export_command.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/code_page.h"
#include "tools/kldesign/data_directory_command.h"
#include "tools/kldesign/export_values.h"
#include "tools/kldesign/record_export.h"
#include "tools/kldesign/source_file.h"

namespace kl::design {

namespace {

const char* const kUsage =
    "usage: kldesign export DIR FORM [--format csv|dbf] [--index FIELD] [--deleted] [--no-header] [-o FILE]\n";

struct ExportArguments {
  std::string dir, form, format = "csv", index, output;
  bool deleted = false, header = true;
};

bool parse(int argc, char** argv, ExportArguments& a) {
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // An option that lacks its value matches none of the first three branches and ends in the
    // refusal below, like an unknown option.
    bool hasValue = i + 1 < argc;
    if (arg == "--format" && hasValue)
      a.format = argv[++i];
    else if (arg == "--index" && hasValue)
      a.index = argv[++i];
    else if (arg == "-o" && hasValue)
      a.output = argv[++i];
    else if (arg == "--deleted")
      a.deleted = true;
    else if (arg == "--no-header")
      a.header = false;
    else if (!arg.empty() && arg[0] != '-')
      positional.push_back(arg);
    else
      return false;
  }
  if (positional.size() != 2 || (a.format != "csv" && a.format != "dbf")) return false;
  a.dir = positional[0];
  // The form and index names are compared with stored text, so they change to code page 437; the
  // directory and output paths stay as typed.
  a.form = fromUtf8(positional[1]);
  a.index = fromUtf8(a.index);
  return true;
}

// The records written; 1 when the output cannot be written.
int exportTo(FormStorage& storage, const ExportArguments& a) {
  ExportTable table = exportedRecords(storage, a.form, a.index, a.deleted);
  Settings settings = exportSettings(storage.files);
  std::string bytes;
  if (a.format == "csv") {
    bytes = csvText(table, settings, a.header);
  } else {
    std::vector<std::string> warnings;
    bytes = dbfTable(table, settings, warnings);
    for (const std::string& w : warnings) std::fprintf(stderr, "kldesign: %s\n", utf8Text(w).c_str());
  }
  if (a.output.empty()) {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  } else {
    std::ofstream out(a.output, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // A stream that failed to open or write stays failed, so this one test covers both.
    if (!out.flush()) {
      std::fprintf(stderr, "kldesign: %s: cannot be written\n", a.output.c_str());
      return 1;
    }
  }
  std::fprintf(stderr, "kldesign: %zu records exported\n", table.records.size());
  return 0;
}

}  // namespace

int exportCommand(int argc, char** argv) {
  ExportArguments a;
  if (!parse(argc, argv, a)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  return onDataDirectory(a.dir, [&a](FormStorage& storage) {
    // Caught inside the callback, so the error becomes a message and the result 1 before control
    // returns to onDataDirectory.
    try {
      return exportTo(storage, a);
    } catch (const ExportError& e) {
      std::fprintf(stderr, "kldesign: %s\n", utf8Text(e.message).c_str());
      return 1;
    }
  });
}

}  // namespace kl::design
