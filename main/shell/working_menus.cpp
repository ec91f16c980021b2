#include "main/shell/working_menus.h"

#include <unordered_map>
#include <vector>

#include "main/console/system_state.h"
#include "main/shell/menu_definitions.h"
#include "main/shell/menu_links.h"
#include "platform/bytes.h"

namespace kl {

namespace {

constexpr size_t kParentOffset = 100;
constexpr int kPasswordWidth = 20;

std::string scratchFileName(const SystemState& state) { return "TM" + state.terminalId; }

uint64_t recordPosition(size_t number) { return (number - 1) * static_cast<uint64_t>(kMenuRecordLength); }

// The menus placed in the working file so far, and what the build needs to find them.
class MenuTree {
 public:
  MenuTree(std::vector<MenuRecord> definitions, File& scratch, File& working)
      : definitions_(std::move(definitions)),
        placed_(definitions_.size(), false),
        scratch_(scratch),
        working_(working) {
    for (size_t k = 0; k < definitions_.size(); ++k) firstDefinition_.emplace(matchKey(definitions_[k].name), k);
  }

  // Places definition k as a new record of the working file; returns its number.
  size_t place(size_t k, int parent) {
    MenuRecord menu = definitions_[k];
    menu.parent = parent;
    menu.batchPosition = 1;
    records_.push_back(std::move(menu));
    size_t number = records_.size();
    firstRecord_.emplace(matchKey(records_.back().name), number);
    working_.writeAt(recordPosition(number), encodeMenuRecord(records_.back()));
    // The scratch file keeps the mark in the record's parent word.
    placed_[k] = true;
    scratch_.writeAt(recordPosition(k + 1) + kParentOffset, integerBytes(1));
    return number;
  }

  // The working record a "User Menu" item leads to, placing the menu when it is new;
  // 0 when no menu has that name.
  size_t subMenu(std::string_view name, size_t from, std::vector<size_t>& appended) {
    std::string key = matchKey(name);
    auto found = firstDefinition_.find(key);
    if (found == firstDefinition_.end()) return 0;
    if (placed_[found->second]) return firstRecord_.at(key);
    size_t number = place(found->second, static_cast<int>(from));
    appended.push_back(number);
    return number;
  }

  MenuRecord& record(size_t number) { return records_[number - 1]; }
  void writeBack(size_t number) { working_.writeAt(recordPosition(number), encodeMenuRecord(record(number))); }

 private:
  std::vector<MenuRecord> definitions_;  // the scratch file's records, in memory
  std::vector<bool> placed_;
  File& scratch_;
  File& working_;
  std::vector<MenuRecord> records_;
  std::unordered_map<std::string, size_t> firstDefinition_;  // name -> first definition
  std::unordered_map<std::string, size_t> firstRecord_;      // name -> first working record
};

// Links every item of one record; the menus it reaches for the first time are appended.
void linkItems(MenuTree& tree, MenuLinks& links, size_t number, std::vector<size_t>& appended) {
  for (int slot = 1; slot <= kMenuSlots; ++slot) {
    // Copies: placing a sub-menu may move the records in memory.
    std::string itemAction = trimRight(tree.record(number).items[static_cast<size_t>(slot)].action);
    std::string argument = tree.record(number).items[static_cast<size_t>(slot)].argument;
    std::string link;
    if (itemAction == action::DataEntry || itemAction == action::Pack || itemAction == action::DataBrowse) {
      link = links.formFile(argument);
    } else if (itemAction == action::RunProcedure || itemAction == action::LastOutput) {
      link = links.procedureFile(argument);
    } else if (itemAction == action::UserMenu) {
      size_t target = tree.subMenu(argument, number, appended);
      if (target != 0) link = menuNumberLink(static_cast<int>(target));
    }
    if (!link.empty()) tree.record(number).items[static_cast<size_t>(slot)].link = link;
  }
  tree.writeBack(number);
}

}  // namespace

std::string workingMenuFileName(const SystemState& state) { return "MENUS" + state.terminalId; }

bool buildWorkingMenus(SystemState& state, std::string_view password) {
  FileSystem& files = state.files;
  std::string scratchName = scratchFileName(state);
  files.removeIfExists(scratchName);
  auto scratch = files.open(scratchName, OpenMode::Create);

  std::vector<MenuRecord> definitions = readMenuDefinitions(files);
  std::string copied;
  copied.reserve(definitions.size() * kMenuRecordLength);
  for (const MenuRecord& d : definitions) copied += encodeMenuRecord(d);
  scratch->writeAt(0, copied);

  std::string wanted = upperCase(padText(password, kPasswordWidth));
  size_t top = 0;
  while (top < definitions.size() && upperCase(padText(definitions[top].password, kPasswordWidth)) != wanted) ++top;
  if (top == definitions.size()) {
    state.console.beep();
    state.errorFlag = ErrorFlag::Set;
    return false;
  }
  state.loginRecord = static_cast<int>(top + 1);

  auto working = files.open(workingMenuFileName(state), OpenMode::Create);
  MenuTree tree(std::move(definitions), *scratch, *working);
  MenuLinks links(files);
  std::vector<size_t> wave{tree.place(top, 0)};
  while (!wave.empty()) {
    std::vector<size_t> next;
    for (size_t number : wave) linkItems(tree, links, number, next);
    wave = std::move(next);
  }
  working.reset();
  scratch.reset();
  files.remove(scratchName);
  return true;
}

}  // namespace kl
