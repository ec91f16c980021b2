#pragma once
// The dispatch table of the menu loop: what runs for each action name. The loop's own
// actions are built into it; the subsystems above the shell register theirs.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "main/shell/menu_records.h"

namespace kl {

struct SystemState;

// Runs one chosen item; the item's argument and link say what to run.
using ActionHandler = std::function<void(SystemState&, const MenuItem&)>;

class ActionTable {
 public:
  void add(std::string_view actionName, ActionHandler handler);
  // The handler of a stored action name (trailing blanks ignored); nullptr when none.
  const ActionHandler* find(std::string_view actionName) const;

 private:
  std::map<std::string, ActionHandler, std::less<>> handlers_;
};

}  // namespace kl
