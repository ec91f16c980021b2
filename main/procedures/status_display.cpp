/*
 * Shows a centred line of texts and field values in a box. The first execution of a statement
 * turns its text into StatusItems, kept in the run's state under the statement's number; later
 * ones reuse them and read only the values anew. What lies under the box is saved when it appears,
 * and endStatusDisplay puts that back and forgets the prepared items.
 */
#include "main/procedures/status_display.h"

#include <cmath>
#include <optional>

#include "main/console/boxes.h"
#include "main/formula/internal_form.h"
#include "main/formula/number_text.h"
#include "main/procedures/interpreter.h"
#include "main/storage/decimal_digits.h"
#include "platform/bytes.h"

namespace kl {

namespace {

constexpr size_t kLineWidth = 68;
constexpr size_t kKeywordLength = 14;  // "DISPLAY STATUS"

// The items between the "+" signs that stand outside quotes.
std::vector<std::string> splitItems(const std::string& text) {
  std::vector<std::string> items(1);
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (c == '+' && !quoted) {
      items.emplace_back();
    } else {
      items.back() += c;
    }
  }
  return items;
}

// Nothing when an item names no field or variable.
std::optional<std::vector<StatusItem>> prepareItems(ProcedureRun& run) {
  std::vector<StatusItem> items;
  for (const std::string& raw : splitItems(run.statement().substr(kKeywordLength))) {
    std::string item = trim(raw);
    if (!item.empty() && item[0] == '"') {
      size_t close = item.find('"', 1);
      // In "Page" the closing quote is at 5, so four characters are taken from 1; without a
      // closing quote the rest of the item is the literal.
      items.push_back({item.substr(1, close == std::string::npos ? std::string::npos : close - 1), 0});
      continue;
    }
    run.translate(item);
    // Only an item that is one field code and nothing else names a field; a longer formula counts
    // as 0.
    int field = item.size() == kFieldCodeLength && isFieldCodeAt(item, 0) ? fieldCodeNumber(item, 0) : 0;
    if (!run.fields().isEntry(field)) return std::nullopt;
    items.push_back({"", field});
  }
  return items;
}

std::string statusLine(const RunFields& fields, const std::vector<StatusItem>& items) {
  std::string line;
  for (const StatusItem& item : items) {
    if (item.field == 0) {
      line += item.literal;
    } else if (fields[item.field].isNumber()) {
      std::optional<double> value = fields.number(item.field);
      // A number field without a value adds nothing but the blank that follows each item.
      if (value) line += plainNumberText(*value);
    } else {
      line += trimRight(fields.value(item.field));
    }
    line += ' ';
  }
  if (line.size() > kLineWidth) line.resize(kLineWidth);
  // A line of 10 gets 29 blanks on each side, 68 in all; a line of 13 gives 27.5, rounded to 28,
  // and comes to 69.
  size_t pad =
      static_cast<size_t>(roundHalfEven((static_cast<double>(kLineWidth) - static_cast<double>(line.size())) / 2));
  return std::string(pad, ' ') + line + std::string(pad, ' ');
}

}  // namespace

void runDisplayStatus(ProcedureRun& run) {
  RunState& s = run.state();
  auto known = s.statusItems.find(run.current());
  if (known == s.statusItems.end()) {
    std::optional<std::vector<StatusItem>> items = prepareItems(run);
    if (!items) {
      run.fail("Unknown Field or Variable.");
      return;
    }
    known = s.statusItems.emplace(run.current(), std::move(*items)).first;
  }
  s.blocks.back().ownsStatus = true;
  SystemState& system = run.system();
  int colour = system.colours.firstWindow;
  // Saved only while no box is up, otherwise the box itself would be taken for what it covered.
  if (!s.status.shown) {
    s.status.covered = system.console.saveRectangle(5, 2, 11, 78);
    messageBox(system, 6, 5, 8, 75, colour);
    s.status.shown = true;
  }
  system.console.writeAt(7, 6, std::string(kLineWidth + 1, ' '), colour);
  system.console.writeAt(7, 6, statusLine(s.fields, known->second), colour);
  run.next();
}

void endStatusDisplay(ProcedureRun& run) {
  RunState& s = run.state();
  if (s.status.shown) run.system().console.restoreRectangle(5, 2, s.status.covered);
  s.status = StatusDisplay{};
  s.statusItems.clear();
}

}  // namespace kl
