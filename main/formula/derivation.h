#pragma once
// Recomputing derived fields after a change: the fields each formula reads, passes in
// form order until nothing changes, and the limit that catches formulas that never
// settle. The entry screen, the procedure input screen and the procedure interpreter
// all derive through this one module.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "main/formula/formula_engine.h"
#include "main/formula/translate.h"

namespace kl {

struct SystemState;

struct DerivedFormula {
  int owner = 0;      // the field whose value the formula computes
  std::string text;   // as typed; translated in place by translateDerivedFormulas
  std::string reads;  // ":owner:f1:f2:" as buildReadsLists makes it
};

// The fields each formula reads, from its text before translation: the owner first
// (twice for a "CURRENT" field), then every field whose name occurs outside quotes as
// a word, longest names first so that a shorter name cannot match inside a longer one.
void buildReadsLists(std::vector<DerivedFormula>& formulas, const FieldTable& fields,
                     const std::vector<int>& currentFields, const FormulaCharacterSets& characters);
// Adds a field to a formula's reads list (the key field of a look-up it uses).
void addRead(DerivedFormula& formula, int field);

// What the screens do around the passes; every hook may be left empty.
struct DerivationHooks {
  std::function<void(const std::vector<int>& changed)> refreshLookups;
  // After CLEARFIELDS emptied the stored values of every field but this one.
  std::function<void(int keptField)> fieldsCleared;
  std::function<void()> redrawPage;
  // The 26th pass: shows the box and waits for a key (a default on screen when empty).
  std::function<void()> unresolved;
};

enum class DerivationEnd {
  Settled,     // nothing changed any more
  FieldError,  // the edited field's formula failed: the screen returns to it
  Unresolved,  // the formulas would not settle: the screen is left
};

struct DerivationResult {
  DerivationEnd end = DerivationEnd::Settled;
  // Some formula failed and became "0" (the derivation error).
  bool failed = false;
  // The control commands of the formulas evaluated, gathered in order; their delays have
  // been waited and CLEARFIELDS has been acted on.
  ControlOutcome control{};
};

class Derivation {
 public:
  Derivation(SystemState& state, FormulaEngine& engine, std::vector<DerivedFormula> formulas);

  DerivationResult deriveFields(std::vector<int> changed);
  // A new user action: the passes count from 0 and CLEARFIELDS may act once again.
  void beginUserAction() {
    passCount = 0;
    clearFieldsDone_ = false;
  }

  bool deriveAll = false;  // set for a new, cleared or copied record
  int editedField = 0;     // the field the user is in; 0 for none
  int passCount = 0;
  std::vector<int> loadTimeFields;  // "CURRENT"
  std::vector<int> saveTimeFields;  // "RETEST"
  DerivationHooks hooks;
  // The three lines of the box, from the screen's messages (95 to 97 of the entry screen).
  std::array<std::string, 3> unresolvedTexts = {"The derivation of one or more fields cannot be resolved.",
                                                "Please correct this problem by adjusting the formulae.",
                                                "Press any key to exit."};

  const std::vector<DerivedFormula>& formulas() const { return formulas_; }

 private:
  enum class Step { Next, EndPass, FieldError };
  // The formulas to recompute this pass, by index, in form order.
  std::vector<size_t> recomputeList(const std::vector<int>& changed);
  Step recompute(const DerivedFormula& formula, std::vector<int>& changed, DerivationResult& result);
  void store(int field, const std::string& result);
  void clearOtherFields(int owner);
  void showUnresolvedBox();

  SystemState& state_;
  FormulaEngine& engine_;
  std::vector<DerivedFormula> formulas_;
  bool clearFieldsDone_ = false;
};

// Translates every formula's text into its internal form.
void translateDerivedFormulas(std::vector<DerivedFormula>& formulas, const TranslationTables& tables);

}  // namespace kl
