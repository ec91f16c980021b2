#pragma once
// kldesign check DIR [--json]: the integrity check of a data directory, one line per
// problem. Exit status 0 sound, 1 problems found, 2 the directory cannot be read.
namespace kl::design {

int checkCommand(int argc, char** argv);

}  // namespace kl::design
