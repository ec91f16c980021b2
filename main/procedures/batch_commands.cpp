/*
 * Turns the argument of each command into a value in the system's batch menu state. The numbers
 * are rounded and then clamped before the cast to int, and each command returns a default result.
 */
#include "main/procedures/batch_commands.h"

#include <algorithm>
#include <cmath>

#include "main/console/system_state.h"
#include "main/formula/formula_engine.h"
#include "main/formula/number_text.h"

namespace kl {

namespace {
constexpr size_t kNextBatchLength = 10;  // "NEXT BATCH"
constexpr size_t kPreselectLength = 10;  // "PRESELECT "
constexpr double kLastPreselection = 9;
constexpr double kLargestItem = 1e9;  // beyond every batch: the batch ends
}  // namespace

CommandResult exitBatchMenuCommand(CommandContext& context) {
  context.system.batchMenu.exitBatchMenu = true;
  return {};
}

CommandResult nextBatchCommand(CommandContext& context) {
  std::string argument = preparedArgument(context, kNextBatchLength);
  double item = std::nearbyint(numericValue(context.engine.evaluateFormula(argument, 0).text));
  // A result of zero or less selects item 1.
  context.system.batchMenu.nextItem = static_cast<int>(std::clamp(item, 1.0, kLargestItem));
  return {};
}

CommandResult preselectCommand(CommandContext& context) {
  double n = numericValue(context.statement.substr(kPreselectLength));
  // The range is tested before rounding, so the clamp still has work to do: 0.4 rounds to 0 and
  // becomes 1, and 9.7 rounds to 10 and becomes 9.
  if (n > 0 && n < kLastPreselection + 1)
    context.system.batchMenu.preselection = static_cast<int>(std::clamp(std::nearbyint(n), 1.0, kLastPreselection));
  return {};
}

}  // namespace kl
