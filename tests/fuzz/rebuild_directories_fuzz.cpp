// Arbitrary definition, procedure and choice list files: "Rebuild Directories" lists
// them (or deletes those too short to carry a title) without a crash, and every directory
// file it writes is whole and sorted by title.
#include <cstdint>
#include <cstdlib>

#include "main/console/system_state.h"
#include "main/shell/rebuild_directories.h"
#include "main/shell/screen_storage_report.h"
#include "main/storage/directory_files.h"
#include "main/storage/form_storage.h"
#include "platform/bytes.h"
#include "platform/headless_terminal.h"
#include "tests/fuzz/fuzz_files.h"

namespace {

const char* const kFiles[] = {"ONE.DEF", "TWO.DEF", "ONE.PRO", "TWO.PRO", "ONE.CHO", "TWO.CHO"};

void checkSorted(kl::FileSystem& fs, std::string_view file, int length) {
  std::vector<std::string> records = kl::readDirectoryRecords(fs, file, length);
  if (fs.fileSize(file).value_or(0) != records.size() * size_t(length)) std::abort();
  for (size_t i = 1; i < records.size(); ++i)
    if (kl::upperCase(records[i - 1].substr(0, 20)) > kl::upperCase(records[i].substr(0, 20))) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string messages = kl::fuzz::sampleFile("KL.MSG");
  auto parts = kl::fuzz::inputParts(std::string_view(reinterpret_cast<const char*>(data), size), std::size(kFiles));
  auto& fs = kl::fuzz::scratchFiles();
  fs.writeWholeFile("KL.MSG", messages);
  for (size_t i = 0; i < std::size(kFiles); ++i) fs.writeWholeFile(kFiles[i], parts[i]);
  kl::HeadlessTerminal terminal;
  kl::SystemState state(terminal, fs);
  kl::ScreenStorageReport report(state);
  kl::FormStorage storage(fs, report);
  kl::rebuildDirectories(state, storage);
  checkSorted(fs, kl::kFormDirectory, kl::FormDirectoryEntry::kLength);
  checkSorted(fs, kl::kProcedureDirectory, kl::ProcedureDirectoryEntry::kLength);
  checkSorted(fs, kl::kChoiceDirectory, kl::ChoiceDirectoryEntry::kLength);
  for (const char* name : kFiles) fs.removeIfExists(name);
  return 0;
}
