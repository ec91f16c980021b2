#pragma once
// kldesign import DIR FORM FILE [--kind dbf|csv|fixed|lines] [--replace] [--skip N] [--header]
// The menu's import from the command line: the same conversions, refusals, safe replace
// and pack (runImport), the records written reported on standard output.

namespace kl::design {

int importCommand(int argc, char** argv);

}  // namespace kl::design
