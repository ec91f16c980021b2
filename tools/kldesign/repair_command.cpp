/*
 * Runs the repair command: checks the arguments, takes those after DIR as form names, and turns
 * the repair's outcome into the exit status.
 */
#include "tools/kldesign/repair_command.h"

#include <cstdio>
#include <iostream>

#include "tools/kldesign/data_directory_command.h"
#include "tools/kldesign/data_repair.h"

namespace kl::design {

int repairCommand(int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: kldesign repair DIR [FORM...]\n");
    return 2;
  }
  // With DIR alone the list is empty.
  std::vector<std::string> forms(argv + 2, argv + argc);
  return onDataDirectory(argv[1], [&forms](FormStorage& storage) {
    RepairOutcome outcome = repairDataDirectory(storage, forms, std::cout);
    return outcome == RepairOutcome::Sound ? 0 : outcome == RepairOutcome::Left ? 1 : 2;
  });
}

}  // namespace kl::design
