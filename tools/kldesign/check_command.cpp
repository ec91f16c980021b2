/*
 * Checks a data directory and prints each problem with its repair, as text or as one JSON object
 * per line. The arguments are parsed first, then checkDataDirectory collects the problems, which
 * are printed in the order it gave them. The number of problems decides between exit status 0 and
 * 1.
 */
#include "tools/kldesign/check_command.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/posix_file_system.h"
#include "platform/run_time_error.h"
#include "tools/kldesign/data_check.h"
#include "tools/kldesign/eval_command.h"
#include "tools/kldesign/source_file.h"

namespace kl::design {

namespace {

// The switch has no default, so a compiler can warn when a new Remedy lacks a name here.
const char* remedyName(Remedy remedy) {
  switch (remedy) {
    case Remedy::Recovery: return "recovery";
    case Remedy::Pack: return "pack";
    case Remedy::Directories: return "directories";
    case Remedy::DropImage: return "image";
    case Remedy::None: break;
  }
  return "none";
}

}  // namespace

int checkCommand(int argc, char** argv) {
  bool json = false;
  const char* dir = nullptr;
  for (int i = 1; i < argc; ++i) {
    // A second directory or an unknown option clears dir and sets argc to 0, which ends the loop
    // and leads to the usage message.
    if (std::strcmp(argv[i], "--json") == 0)
      json = true;
    else if (!dir && argv[i][0] != '-')
      dir = argv[i];
    else
      dir = nullptr, argc = 0;
  }
  if (!dir) {
    std::fprintf(stderr, "usage: kldesign check DIR [--json]\n");
    return 2;
  }
  std::error_code error;
  if (!std::filesystem::is_directory(dir, error)) {
    std::fprintf(stderr, "kldesign: %s: not a directory that can be read\n", dir);
    return 2;
  }
  CheckResult result;
  try {
    PosixFileSystem files(std::filesystem::absolute(dir).string());
    result = checkDataDirectory(files);
  } catch (const RunTimeError& e) {
    std::fprintf(stderr, "kldesign: %s: %s\n", dir, e.what());
    return 2;
  }
  for (const Problem& p : result.problems) {
    if (json)
      std::printf("{\"file\":%s,\"problem\":%s,\"repair\":\"%s\",\"form\":%s,\"advice\":%s}\n",
                  jsonString(p.file).c_str(), jsonString(p.what).c_str(), remedyName(p.remedy),
                  jsonString(p.form).c_str(), jsonString(remedyText(p)).c_str());
    else
      std::printf("%s: %s; repair: %s\n", utf8Text(p.file).c_str(), utf8Text(p.what).c_str(),
                  utf8Text(remedyText(p)).c_str());
  }
  // The closing line is for text output only: in JSON mode a sound directory prints nothing, and
  // the exit status tells the result.
  if (!json) {
    if (result.problems.empty())
      std::printf("%s: sound\n", dir);
    else
      std::printf("%s: %zu problem%s\n", dir, result.problems.size(), result.problems.size() == 1 ? "" : "s");
  }
  return result.problems.empty() ? 0 : 1;
}

}  // namespace kl::design
