// Arbitrary menu definitions and directory files: the working menus build without a
// crash, and every menu they hold lies inside the file and hangs under an earlier one.
#include <cstdint>
#include <cstdlib>

#include "main/console/system_state.h"
#include "main/shell/menu_records.h"
#include "main/shell/working_menus.h"
#include "platform/bytes.h"
#include "platform/headless_terminal.h"
#include "tests/fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto& fs = kl::fuzz::scratchFiles();
  fs.writeWholeFile("MENUS.DAT", bytes);
  fs.writeWholeFile("BASE.DIR", bytes.substr(size / 2));
  fs.writeWholeFile("PROC.DIR", bytes.substr(size / 3));
  kl::HeadlessTerminal terminal;
  kl::SystemState state(terminal, fs);
  // The first record's password, so that most inputs get past the search.
  std::string password(bytes.substr(std::min<size_t>(size, 83), 20));
  if (!kl::buildWorkingMenus(state, password)) return 0;
  std::string working = fs.readWholeFile("MENUS1");
  size_t count = working.size() / kl::kMenuRecordLength;
  if (count == 0 || working.size() % kl::kMenuRecordLength != 0) std::abort();
  for (size_t n = 1; n <= count; ++n) {
    kl::MenuRecord menu = kl::decodeMenuRecord(std::string_view(working).substr((n - 1) * kl::kMenuRecordLength));
    if (n == 1 ? menu.parent != 0 : (menu.parent < 1 || static_cast<size_t>(menu.parent) >= n)) std::abort();
    for (const kl::MenuItem& item : menu.items)
      if (kl::trimRight(item.action) == kl::action::UserMenu && static_cast<size_t>(kl::linkedMenuNumber(item)) > count)
        std::abort();
  }
  return 0;
}
