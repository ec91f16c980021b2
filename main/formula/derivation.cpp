/*
 * Settles derived fields after a change by running their formulas in repeated passes. Each formula
 * carries a list of the field numbers it reads, which must be built before translation, because
 * the names are searched for in the typed text. A pass picks the formulas whose list holds a
 * changed field, evaluates them and writes the results into the engine's stored values. Owners
 * whose value changed start the next pass, until none is left.
 */
#include "main/formula/derivation.h"

#include <algorithm>
#include <utility>

#include "main/console/boxes.h"
#include "main/console/system_state.h"
#include "main/formula/internal_form.h"
#include "main/formula/number_text.h"
#include "main/storage/field_table.h"
#include "main/storage/field_values.h"
#include "platform/bytes.h"

namespace kl {

namespace {

// Passes 1 to 25 run; the count is raised before it is compared, so the 26th ends the derivation
// as unresolved.
constexpr int kPassLimit = 25;

bool contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The first occurrence of name in work that lies outside quotes with a word delimiter
// on each side.
size_t wordOutsideQuotes(const std::string& work, const std::string& name, const FormulaCharacterSets& sets) {
  for (size_t at = work.find(name); at != std::string::npos; at = work.find(name, at + 1)) {
    // An odd number of quote characters before the match means that it lies inside quoted text.
    size_t quotes = static_cast<size_t>(std::count_if(work.begin(), work.begin() + static_cast<std::ptrdiff_t>(at),
                                                      [&](char c) { return sets.isQuote(c); }));
    bool before = at == 0 || sets.isDelimiter(work[at - 1]);
    size_t end = at + name.size();
    bool after = end >= work.size() || sets.isDelimiter(work[end]);
    if (quotes % 2 == 0 && before && after) return at;
  }
  return std::string::npos;
}

}  // namespace

// A "CURRENT" field 7 whose formula names field 3 gets ":7:7:3:". As the owner is in its own list,
// a formula also runs again when its own field has changed.
void buildReadsLists(std::vector<DerivedFormula>& formulas, const FieldTable& fields,
                     const std::vector<int>& currentFields, const FormulaCharacterSets& characters) {
  OrderedFieldNames ordered = orderFieldNames(fields);
  for (DerivedFormula& formula : formulas) {
    formula.reads = ":" + std::to_string(formula.owner) + ":";
    if (contains(currentFields, formula.owner)) formula.reads += std::to_string(formula.owner) + ":";
    std::string work = upperCase(formula.text);
    for (size_t i = 0; i < ordered.names.size(); ++i) {
      size_t at = wordOutsideQuotes(work, ordered.names[i], characters);
      if (at == std::string::npos) continue;
      formula.reads += std::to_string(fieldCodeNumber(ordered.codes[i], 0)) + ":";
      // Overwritten at equal length, so the positions of the rest hold and a shorter name tried
      // later cannot match in this place.
      std::fill(work.begin() + static_cast<std::ptrdiff_t>(at),
                work.begin() + static_cast<std::ptrdiff_t>(at + ordered.names[i].size()), '\0');
    }
  }
}

void addRead(DerivedFormula& formula, int field) {
  if (formula.reads.empty()) formula.reads = ":";
  formula.reads += std::to_string(field) + ":";
}

void translateDerivedFormulas(std::vector<DerivedFormula>& formulas, const TranslationTables& tables) {
  for (DerivedFormula& formula : formulas) translateFormula(formula.text, tables);
}

Derivation::Derivation(SystemState& state, FormulaEngine& engine, std::vector<DerivedFormula> formulas)
    : state_(state), engine_(engine), formulas_(std::move(formulas)) {}

// Colons on both sides make whole numbers match: ":1:" is not found in ":12:". deriveAll selects
// all formulas and is used up here, so it holds for one pass.
std::vector<size_t> Derivation::recomputeList(const std::vector<int>& changed) {
  std::vector<size_t> list;
  for (size_t k = 0; k < formulas_.size(); ++k) {
    bool reads = deriveAll;
    for (size_t i = 0; i < changed.size() && !reads; ++i)
      reads = formulas_[k].reads.find(":" + std::to_string(changed[i]) + ":") != std::string::npos;
    if (reads) list.push_back(k);
  }
  deriveAll = false;
  return list;
}

void Derivation::store(int field, const std::string& result) {
  std::vector<std::string>& values = engine_.storedValues();
  if (field < 1 || static_cast<size_t>(field) > values.size()) return;
  const FieldDescriptor& descriptor = engine_.fields()[field];
  std::string& value = values[static_cast<size_t>(field) - 1];
  if (descriptor.keyClass == 'N') {
    // A single blank is the engine's blank result; it is stored as a blank number, not as zero.
    value = result == " " ? std::string(kNumberLength, ' ') : numberValue(numericValue(result));
  } else {
    value = textValue(trimLeft(result), descriptor);
  }
}

void Derivation::clearOtherFields(int owner) {
  const FieldTable& fields = engine_.fields();
  std::vector<std::string>& values = engine_.storedValues();
  for (int f = 1; f <= fields.fieldCount() && static_cast<size_t>(f) <= values.size(); ++f) {
    if (f != owner) values[static_cast<size_t>(f) - 1] = blankValue(fields[f]);
  }
  engine_.lookups.clear();
}

Derivation::Step Derivation::recompute(const DerivedFormula& formula, std::vector<int>& changed,
                                       DerivationResult& result) {
  int owner = formula.owner;
  std::vector<std::string>& values = engine_.storedValues();
  if (owner < 1 || static_cast<size_t>(owner) > values.size()) return Step::Next;
  std::string before = values[static_cast<size_t>(owner) - 1];
  FormulaResult evaluated = engine_.evaluateFormula(formula.text, owner);
  store(owner, evaluated.text);
  const ControlOutcome& outcome = evaluated.control;
  result.failed = result.failed || evaluated.failed;
  result.control.takeOver(outcome);
  result.control.delay = 0;  // waited below

  // The owner is in its own reads list, so this formula runs again in the next pass. Without the
  // flag it would clear the fields and end the pass each time, up to the pass limit.
  if (outcome.clearFields && !clearFieldsDone_) {
    clearFieldsDone_ = true;
    clearOtherFields(owner);
    if (hooks.fieldsCleared) hooks.fieldsCleared(owner);
    changed = {owner};
    return Step::EndPass;
  }
  if (outcome.delay > 0) {
    if (hooks.redrawPage) hooks.redrawPage();
    state_.console.delay(outcome.delay);
    return Step::EndPass;
  }
  // Only a failure in the edited field stops the derivation, after its result has been stored;
  // elsewhere a failure just sets result.failed.
  if (evaluated.failed && owner == editedField) return Step::FieldError;
  const std::string& after = values[static_cast<size_t>(owner) - 1];
  // Numbers compare as stored; texts without regard to case, and a text holding "*"
  // does not pass its change on.
  bool text = engine_.fields()[owner].keyClass == 'T';
  bool differs = text ? upperCase(after) != upperCase(before) : after != before;
  if (differs && !(text && before.find('*') != std::string::npos) && !contains(changed, owner))
    changed.push_back(owner);
  return Step::Next;
}

// Example: field 5 reads 3 and field 8 reads 5. With 3 changed, pass 1 computes 5, pass 2 computes
// 5 again and 8, and pass 3 computes 8 again, finds no change and ends. The pass count returns to
// 0 on each way out.
DerivationResult Derivation::deriveFields(std::vector<int> changed) {
  DerivationResult result;
  while (true) {
    if (hooks.refreshLookups) hooks.refreshLookups(changed);
    std::vector<size_t> list = recomputeList(changed);
    if (++passCount > kPassLimit) {
      if (hooks.unresolved)
        hooks.unresolved();
      else
        showUnresolvedBox();
      passCount = 0;
      result.end = DerivationEnd::Unresolved;
      return result;
    }
    changed.clear();
    for (size_t k : list) {
      Step step = recompute(formulas_[k], changed, result);
      if (step == Step::FieldError) {
        passCount = 0;
        result.end = DerivationEnd::FieldError;
        return result;
      }
      // Leaves only this pass; what changed holds by now still decides whether another follows.
      if (step == Step::EndPass) break;
    }
    if (hooks.redrawPage) hooks.redrawPage();
    if (changed.empty()) {
      passCount = 0;
      return result;
    }
  }
}

void Derivation::showUnresolvedBox() {
  Console& console = state_.console;
  std::string saved = console.saveRectangle(10, 9, 15, 72);
  messageBox(state_, 10, 10, 14, 70, state_.colours.firstWindow);
  for (int i = 0; i < 3; ++i)
    console.writeAt(11 + i, 12, unresolvedTexts[static_cast<size_t>(i)], state_.colours.firstWindow);
  console.beep();
  // Keys typed ahead are dropped, or they would dismiss the box before it is read.
  console.flushKeyboard();
  while (console.readKey().empty()) console.idle();
  console.restoreRectangle(10, 9, saved);
}

}  // namespace kl
