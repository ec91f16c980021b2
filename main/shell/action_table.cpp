/*
 * Maps action names to handlers; adding a name again replaces its handler. Only find trims blanks,
 * so names must be added without trailing ones.
 */
#include "main/shell/action_table.h"

#include "platform/bytes.h"

namespace kl {

void ActionTable::add(std::string_view actionName, ActionHandler handler) {
  handlers_[std::string(actionName)] = std::move(handler);
}

const ActionHandler* ActionTable::find(std::string_view actionName) const {
  auto found = handlers_.find(trimRight(actionName));
  return found == handlers_.end() ? nullptr : &found->second;
}

}  // namespace kl
