/*
 * Runs the IF and DO statements of a procedure by moving its current statement. Three stacks in
 * the run state carry the nesting: ifStack holds the jump targets of open IFs, doStack the
 * statement each LOOP returns to, and blocks the settings to restore when a DO is left. runIf
 * pushes its entry and starts the condition, whose result arrives in resumeIfWith. ifStack and
 * blocks keep a bottom entry that the code here does not pop, hence the tests against 2.
 */
#include "main/procedures/control_flow.h"

#include "main/formula/number_text.h"
#include "main/procedures/interpreter.h"
#include "main/procedures/loop_traversal.h"
#include "main/procedures/status_display.h"
#include "platform/bytes.h"

namespace kl {

namespace {

bool startsWith(const std::string& text, std::string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The ELSE and END IF of the IF at statement `at`, counting the IFs nested in it.
IfEntry scanIf(const StatementTable& statements, int at) {
  // An elseTarget of 0 means there is no ELSE, and without an END IF the target lies behind the
  // last statement. Targets point past the keyword: with ELSE at 5 and END IF at 8 they are 6 and
  // 9.
  IfEntry entry{0, statements.count() + 1};
  int depth = 0;
  for (int i = at + 1; i <= statements.count(); ++i) {
    std::string upper = upperCase(statements.text(i));
    if (startsWith(upper, "IF ")) {
      ++depth;
    } else if (upper == "END IF") {
      if (depth == 0) {
        entry.endIfTarget = i + 1;
        break;
      }
      --depth;
    } else if (upper == "ELSE" && depth == 0) {
      entry.elseTarget = i + 1;
    }
  }
  return entry;
}

// The statement after the LOOP that closes the DO the statement `from` lies in.
int afterMatchingLoop(const StatementTable& statements, int from) {
  // EXIT DO does not begin with DO and so does not count as a nested loop. From 5, with DO at 5
  // and LOOP at 6 and 7, the result is 8.
  int depth = 0;
  for (int i = from; i <= statements.count(); ++i) {
    std::string upper = upperCase(statements.text(i));
    if (startsWith(upper, "DO")) {
      ++depth;
    } else if (upper == "LOOP") {
      if (depth == 0) return i + 1;
      --depth;
    }
  }
  return statements.count() + 1;
}

}  // namespace

void runIf(ProcedureRun& run) {
  RunState& s = run.state();
  int at = run.current();
  auto known = s.ifTargets.find(at);
  if (known == s.ifTargets.end()) known = s.ifTargets.emplace(at, scanIf(s.statements, at)).first;
  // Read in place: a loop runs the same IF for every record.
  std::string_view text = run.statement();
  // Seven is the length of "IF " and "THEN" together, so the subtraction below cannot wrap.
  if (text.size() < 7 || upperCase(text.substr(text.size() - 4)) != "THEN") {
    run.fail("IF without THEN");
    return;
  }
  if (s.statements.compiled(at) == kNotPrepared) {
    std::string condition(text.substr(3, text.size() - 7));
    run.translate(condition);
    // The prepared text keeps "IF " and "THEN" around the condition, so the same cut works on
    // later runs and scanIf still recognises a nested IF.
    s.statements.prepare(at, "IF " + condition + "THEN", kPreparedFormula);
    // The view must be taken again, since the stored statement has just been replaced.
    text = run.statement();
  }
  s.ifStack.push_back(known->second);
  run.evaluate(text.substr(3, text.size() - 7), 0, ResumePoint::IfCondition);
}

void resumeIf(ProcedureRun& run, const std::string& condition) { resumeIfWith(run, numericValue(condition)); }

void resumeIfWith(ProcedureRun& run, double condition) {
  RunState& s = run.state();
  run.next();
  // For a true condition the entry stays on the stack until ELSE or END IF removes it.
  if (condition != 0) return;
  IfEntry entry = s.ifStack.back();
  if (entry.elseTarget) {
    run.jumpTo(entry.elseTarget);
  } else {
    // This jump passes over the END IF that would have removed the entry, so it is removed here.
    // After a jump to the ELSE branch, END IF still does it.
    run.jumpTo(entry.endIfTarget);
    if (s.ifStack.size() > 1) s.ifStack.pop_back();
  }
}

// Reached at the end of the THEN branch.
void runElse(ProcedureRun& run) {
  RunState& s = run.state();
  if (s.ifStack.size() < 2) {
    run.fail("ELSE without IF");
    return;
  }
  run.jumpTo(s.ifStack.back().endIfTarget);
  s.ifStack.pop_back();
}

void runEndIf(ProcedureRun& run) {
  RunState& s = run.state();
  // An END IF without an open IF is passed over without a message.
  if (s.ifStack.size() >= 2) s.ifStack.pop_back();
  run.next();
}

void openBlock(ProcedureRun& run) {
  RunState& s = run.state();
  s.blocks.push_back(BlockRecord{false, s.indexOff, s.deriveOff, s.ifStack.size()});
}

void endBlock(ProcedureRun& run) {
  RunState& s = run.state();
  if (s.blocks.size() < 2) return;
  const BlockRecord ending = s.blocks.back();
  const BlockRecord& enclosing = s.blocks[s.blocks.size() - 2];
  if (ending.ownsStatus && !enclosing.ownsStatus) endStatusDisplay(run);
  // A switch turned off within the block comes on again unless the enclosing block's record also
  // holds it off.
  if (!enclosing.deriveOff) s.deriveOff = false;
  bool indexesWait = !enclosing.indexOff;
  if (indexesWait) s.indexOff = false;
  // Leaving by EXIT DO can skip END IF statements, so the IFs opened inside the block are dropped
  // here.
  if (s.ifStack.size() > ending.ifDepth) s.ifStack.resize(ending.ifDepth);
  s.blocks.pop_back();
  if (indexesWait) run.rebuildDeferredIndexes();
}

void runDo(ProcedureRun& run) {
  openBlock(run);
  // LOOP returns to the statement after DO, so the block is opened once and not on each pass.
  run.state().doStack.push_back(run.current() + 1);
  run.next();
}

void runLoop(ProcedureRun& run) {
  RunState& s = run.state();
  if (s.doStack.empty()) {
    run.fail("LOOP without DO");
    return;
  }
  run.jumpTo(s.doStack.back());
}

void runExitDo(ProcedureRun& run) {
  RunState& s = run.state();
  if (s.doStack.empty()) {
    run.fail("EXIT DO without DO");
    return;
  }
  // Loops begun inside the DO are ended first, while its block and its doStack entry are still in
  // place.
  endLoopsInsideDo(run);
  endBlock(run);
  s.doStack.pop_back();
  run.jumpTo(afterMatchingLoop(s.statements, run.current() + 1));
  closeLoopFormsWhenIdle(run);
}

}  // namespace kl
