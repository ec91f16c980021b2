#include "tools/kldesign/repair_command.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "platform/posix_file_system.h"
#include "platform/run_time_error.h"
#include "tools/kldesign/data_repair.h"
#include "tools/kldesign/standard_error_report.h"

namespace kl::design {

int repairCommand(int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: kldesign repair DIR [FORM...]\n");
    return 2;
  }
  std::error_code error;
  if (!std::filesystem::is_directory(argv[1], error)) {
    std::fprintf(stderr, "kldesign: %s: not a directory that can be read\n", argv[1]);
    return 2;
  }
  try {
    PosixFileSystem files(std::filesystem::absolute(argv[1]).string());
    StandardErrorReport report(std::cerr);
    FormStorage storage(files, report);
    RepairOutcome outcome = repairDataDirectory(storage, std::vector<std::string>(argv + 2, argv + argc), std::cout);
    return outcome == RepairOutcome::Sound ? 0 : outcome == RepairOutcome::Left ? 1 : 2;
  } catch (const RunTimeError& e) {
    std::fprintf(stderr, "kldesign: %s: %s\n", argv[1], e.what());
    return 2;
  }
}

}  // namespace kl::design
