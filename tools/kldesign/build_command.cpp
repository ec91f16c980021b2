/*
 * Runs a build from the command line: the last argument is the target directory, those before it
 * are the sources. It prints a summary or the error and returns 0, 1 on failure or 2 on wrong
 * usage.
 */
#include "tools/kldesign/build_command.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "platform/posix_file_system.h"
#include "platform/run_time_error.h"
#include "tools/kldesign/build.h"

namespace kl::design {

int buildCommand(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: kldesign build SRC... DIR\n");
    return 2;
  }
  std::vector<std::string> sources(argv + 1, argv + argc - 1);
  std::filesystem::path dir = std::filesystem::absolute(argv[argc - 1]).lexically_normal();
  // A trailing slash leaves an empty file name: "work/data/" becomes "work/data".
  if (dir.filename().empty()) dir = dir.parent_path();
  // The directory keeps the name it is given (the file layer would make a new one upper case).
  std::error_code error;
  bool created = std::filesystem::create_directory(dir, error);
  try {
    Application app = readApplication(sources);
    // Rooted at the parent, because the build puts its working folders beside the target.
    PosixFileSystem files(dir.parent_path().string());
    BuildReport r = buildApplication(files, app, dir.filename().string());
    std::printf(
        "kldesign: %s: %d forms with %d records, %d procedures, %d choice lists, %d menus, "
        "%d relationships\n",
        dir.string().c_str(), r.forms, r.records, r.procedures, r.choiceLists, r.menus, r.relationships);
    if (r.reformatted > 0)
      std::printf("kldesign: %lld records carried over to changed designs\n", static_cast<long long>(r.reformatted));
    return 0;
  } catch (const std::exception& e) {
    // buildApplication found the directory existing, so removing a new one falls to this function.
    if (created) std::filesystem::remove(dir, error);
    std::fprintf(stderr, "kldesign: %s\n", e.what());
    return 1;
  }
}

}  // namespace kl::design
