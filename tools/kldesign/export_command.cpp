#include "tools/kldesign/export_command.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "platform/code_page.h"
#include "platform/posix_file_system.h"
#include "platform/run_time_error.h"
#include "tools/kldesign/export_values.h"
#include "tools/kldesign/record_export.h"
#include "tools/kldesign/source_file.h"
#include "tools/kldesign/standard_error_report.h"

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
  a.form = fromUtf8(positional[1]);
  a.index = fromUtf8(a.index);
  return true;
}

}  // namespace

int exportCommand(int argc, char** argv) {
  ExportArguments a;
  if (!parse(argc, argv, a)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::error_code error;
  if (!std::filesystem::is_directory(a.dir, error)) {
    std::fprintf(stderr, "kldesign: %s: not a directory that can be read\n", a.dir.c_str());
    return 2;
  }
  try {
    PosixFileSystem files(std::filesystem::absolute(a.dir).string());
    StandardErrorReport report(std::cerr);
    FormStorage storage(files, report);
    ExportTable table = exportedRecords(storage, a.form, a.index, a.deleted);
    Settings settings = exportSettings(files);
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
      if (!out.flush()) {
        std::fprintf(stderr, "kldesign: %s: cannot be written\n", a.output.c_str());
        return 1;
      }
    }
    std::fprintf(stderr, "kldesign: %zu records exported\n", table.records.size());
    return 0;
  } catch (const ExportError& e) {
    std::fprintf(stderr, "kldesign: %s\n", utf8Text(e.message).c_str());
    return 1;
  } catch (const RunTimeError& e) {
    std::fprintf(stderr, "kldesign: %s: %s\n", a.dir.c_str(), e.what());
    return 2;
  }
}

}  // namespace kl::design
