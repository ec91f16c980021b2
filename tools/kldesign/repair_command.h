#pragma once
// kldesign repair DIR [FORM...]: start-up recovery, a pack of every unsound (or named)
// form and the directory files listed anew. Exit status 0 the directory is sound
// afterwards, 1 problems are left, 2 the repair was refused or the directory is unreadable.
namespace kl::design {

int repairCommand(int argc, char** argv);

}  // namespace kl::design
