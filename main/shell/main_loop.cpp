#include "main/shell/main_loop.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "main/console/date_line.h"
#include "main/console/system_state.h"
#include "main/shell/directory_lock.h"
#include "main/shell/external_program.h"
#include "main/shell/menu_screen.h"
#include "main/shell/working_menus.h"

namespace kl {

namespace {

enum class Next { Pass, ChangeDirectories, Exit };

class MenuLoop {
 public:
  MenuLoop(SystemState& state, const MainLoopServices& services) : state_(state), services_(services) {}

  LoopEnd run() {
    for (;;) {
      if (!enterCurrentMenu()) continue;
      bool fromNormalMenu = std::exchange(enteredFromNormal_, false);
      MenuRecord menu = decodeMenuRecord(state_.currentMenu);
      MenuItemList list = menuItemList(menu);
      if (state_.repaintScreen && !openScreen(menu)) return LoopEnd::Exit;
      Next next = isBatchMenu(menu) ? runBatch(menu, list, fromNormalMenu) : chooseAndRun(menu, list);
      if (next == Next::Exit) return LoopEnd::Exit;
      if (next == Next::ChangeDirectories) return LoopEnd::ChangeDirectories;
    }
  }

 private:
  int& current() { return state_.currentMenuNumber; }

  std::string readRecord(int number) {
    auto file = state_.files.open(workingMenuFileName(state_), OpenMode::Read);
    std::string record = file->readAt(static_cast<uint64_t>(number - 1) * kMenuRecordLength, kMenuRecordLength);
    record.resize(kMenuRecordLength, '\0');
    return record;
  }

  void writeRecord(int number, const std::string& record) {
    auto file = state_.files.open(workingMenuFileName(state_), OpenMode::ReadWrite);
    file->writeAt(static_cast<uint64_t>(number - 1) * kMenuRecordLength, record);
  }

  // Moving to another menu writes the one left back, so that its batch position stays.
  // False when there is no menu to move to: the loop stays where it was.
  bool enterCurrentMenu() {
    int& previous = state_.previousMenuNumber;
    if (current() == previous) return true;
    if (current() <= 0) {
      current() = previous;
      return false;
    }
    writeRecord(previous, state_.currentMenu);
    state_.currentMenu = readRecord(current());
    previous = current();
    return true;
  }

  // After start-up and the settings screens; false when the directory is locked.
  bool openScreen(const MenuRecord& menu) {
    state_.repaintScreen = false;
    if (!isBatchMenu(menu)) paintScreenBars(state_);
    if (services_.recoverInterruptedWork) services_.recoverInterruptedWork(state_);
    if (lockedOut(state_)) return false;
    framePainted_ = false;
    return true;
  }

  // The frame shows the top menu; sub-menus open over it.
  void showFrame(const MenuRecord& menu, const MenuItemList& list) {
    Console& console = state_.console;
    if (framePainted_) {
      console.restoreRectangle(1, 1, frame_);
      paintDateAndTime(state_);
      return;
    }
    int number = topMenu_ != 0 ? topMenu_ : current();
    if (number == current()) {
      paintMenuFrame(state_, menu, list);
    } else {
      MenuRecord top = decodeMenuRecord(readRecord(number));
      paintMenuFrame(state_, top, menuItemList(top));
    }
    frame_ = console.saveRectangle(1, 1, 24, 80);
    topMenu_ = number;
    framePainted_ = true;
  }

  Next chooseAndRun(const MenuRecord& menu, const MenuItemList& list) {
    showFrame(menu, list);
    MenuStart start;
    start.preselection = std::exchange(state_.batchMenu.preselection, 0);
    if (auto last = lastChoice_.find(current()); last != lastChoice_.end()) start.highlighted = last->second;
    int chosen = current() == topMenu_ ? chooseFromTopMenu(state_, menu, list, start)
                                       : chooseFromSubMenu(state_, menu, list, start);
    state_.restartedByReset = false;
    if (lockedOut(state_)) return Next::Exit;
    if (chosen < 1 || chosen > static_cast<int>(list.items.size())) return leaveMenu(menu);
    lastChoice_[current()] = chosen;
    return runSlot(menu, list.slots[static_cast<size_t>(chosen - 1)]);
  }

  void storeBatchPosition(int position) {
    MenuRecord record = decodeMenuRecord(state_.currentMenu);
    record.batchPosition = position;
    state_.currentMenu = encodeMenuRecord(record);
  }

  // Runs the items from the batch position on, without waiting for a choice. An item that
  // moves to another menu interrupts the batch; it goes on when the loop comes back.
  Next runBatch(const MenuRecord& menu, const MenuItemList& list, bool fromNormalMenu) {
    if (lockedOut(state_)) return Next::Exit;
    int position = fromNormalMenu || menu.batchPosition < 1 ? 1 : menu.batchPosition;
    int batchMenu = current();
    for (;;) {
      if (std::exchange(state_.batchMenu.exitBatchMenu, false)) break;
      if (position > static_cast<int>(list.items.size())) break;
      state_.batchMenu.nextItem = position + 1;
      storeBatchPosition(position + 1);
      Next next = runSlot(menu, list.slots[static_cast<size_t>(position - 1)]);
      position = std::max(state_.batchMenu.nextItem, 1);
      storeBatchPosition(position);
      if (next != Next::Pass || current() != batchMenu) return next;
    }
    storeBatchPosition(1);
    return leaveMenu(menu);
  }

  // Esc in a menu, or the end of a batch. Working menus hang under earlier ones; a parent
  // that does not (a damaged working file) leads to the top menu, so that going up always
  // ends, and a batch never runs again and again by itself.
  Next leaveMenu(const MenuRecord& menu) {
    if (menu.parent != 0 && current() != topMenu_) {
      int parent = menu.parent >= 1 && menu.parent < current() ? menu.parent : 1;
      if (parent != current()) {
        current() = parent;
        return Next::Pass;
      }
    }
    if (isBatchMenu(menu)) return Next::Exit;
    return confirmFinished(state_) ? Next::Exit : Next::Pass;
  }

  Next runSlot(const MenuRecord& menu, int slot) {
    if (slot < 1 || slot > kMenuSlots) return Next::Pass;
    const MenuItem& item = menu.items[static_cast<size_t>(slot)];
    std::string name = fieldText(item.action);
    if (name == action::UserMenu) {
      current() = linkedMenuNumber(item);
      enteredFromNormal_ = !isBatchMenu(menu);
    } else if (name == action::ChangeDirectories) {
      return Next::ChangeDirectories;
    } else if (name == action::ExitToDos) {
      return Next::Exit;
    } else if (name == action::RunExternalProgram) {
      runExternalProgram(state_, item.argument);
    } else if (name == action::LockDirectory) {
      lockDirectory(state_);
    } else if (name == action::ClearAccessLocks) {
      clearAccessLocks(state_);
    } else if (name == action::SystemMenus) {
      // Nothing to do: the menus are the users' own.
    } else {
      if (const ActionHandler* handler = services_.actions.find(name)) (*handler)(state_, item);
      // The settings may have changed the colours.
      if (name == action::ConfigureTerminal) state_.repaintScreen = true;
    }
    return Next::Pass;
  }

  SystemState& state_;
  const MainLoopServices& services_;
  int topMenu_ = 0;  // the menu the frame shows; 0 until it is painted
  bool framePainted_ = false;
  std::string frame_;               // rows 1 to 24 as the frame left them
  bool enteredFromNormal_ = false;  // the menu entered last was chosen in a "Normal" menu
  std::map<int, int> lastChoice_;   // by menu number: the item chosen there last
};

}  // namespace

LoopEnd mainLoop(SystemState& state, const MainLoopServices& services) { return MenuLoop(state, services).run(); }

}  // namespace kl
