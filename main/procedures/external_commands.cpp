/*
 * Looks up a statement in an ordered table of keywords and runs the handler of the first row that
 * matches. The handler gets the run, the system state and the statement in a CommandContext, and
 * answers with a result code. Handlers that take a formula fetch it through preparedArgument,
 * which translates it once and stores the translation in the statement table for later executions.
 */
#include "main/procedures/external_commands.h"

#include "main/formula/number_text.h"
#include "main/procedures/batch_commands.h"
#include "main/procedures/file_command_errors.h"
#include "main/procedures/file_commands.h"
#include "main/procedures/form_commands.h"
#include "main/procedures/interpreter.h"
#include "main/procedures/loop_forms.h"
#include "main/procedures/picklist_screen.h"
#include "main/procedures/report_output.h"
#include "main/procedures/run_switches.h"
#include "main/procedures/shell_commands.h"

namespace kl {

namespace {

constexpr size_t kShowPicklistLength = 13;  // "SHOW PICKLIST"

// The picklist's data file changes under the loops' open files.
CommandResult showPicklistCommand(CommandContext& context) {
  releaseLoopFiles(context.run);
  double width = numericValue(context.statement.substr(kShowPicklistLength));
  // The fraction is cut off, so 40.9 gives 40; a width below 1 or above 65 is handed over as 0.
  showPicklist(context.system, context.run.storage(), width >= 1 && width <= 65 ? static_cast<int>(width) : 0);
  return {};
}

CommandResult printerCommand(CommandContext& context) {
  context.run.output().printerCommand(context.run, context.upper);
  return {};
}

}  // namespace

void ExternalCommands::add(std::string_view keyword, CommandMatch match, CommandHandler handler) {
  rows_.push_back({std::string(keyword), match, std::move(handler)});
}

CommandResult ExternalCommands::run(CommandContext& context) const {
  for (const Row& row : rows_) {
    // A statement shorter than the keyword simply compares unequal, so the prefix test needs no
    // length check.
    bool matches = row.match == CommandMatch::Whole ? context.upper == row.keyword
                                                    : context.upper.compare(0, row.keyword.size(), row.keyword) == 0;
    if (matches) return row.handler(context);
  }
  return {kCommandFailed, "Unrecognised Command"};
}

std::string preparedArgument(CommandContext& context, size_t keywordLength) {
  ProcedureRun& run = context.run;
  StatementTable& statements = run.state().statements;
  int at = run.current();
  std::string keyword = statements.text(at).substr(0, keywordLength);
  std::string argument = statements.text(at).size() > keywordLength ? statements.text(at).substr(keywordLength) : "";
  // The compiled mark guards against translating twice: from the second execution on, the text
  // behind the keyword is already in internal form. The copy in the context is renewed too, since
  // handlers may read it afterwards; context.upper is left as it was.
  if (statements.compiled(at) == kNotPrepared) {
    run.translate(argument);
    statements.prepare(at, keyword + argument, kPreparedFormula);
    context.statement = statements.text(at);
  }
  return argument;
}

ExternalCommands standardExternalCommands() {
  using M = CommandMatch;
  ExternalCommands c;
  c.add("PACK ", M::Prefix, packCommand);
  c.add("LOCK ", M::Prefix, lockCommand);
  c.add("UNLOCK ", M::Prefix, unlockCommand);
  c.add("BEEP", M::Whole, beepCommand);
  c.add("ESCAPE ON", M::Whole, escapeOnCommand);
  c.add("ESCAPE OFF", M::Whole, escapeOffCommand);
  c.add("AUTOPAUSE ON", M::Whole, autopauseOnCommand);
  c.add("PAUSE ON", M::Whole, pauseOnCommand);
  c.add("PAUSE OFF", M::Whole, pauseOffCommand);
  c.add("EXIT BATCH MENU", M::Prefix, exitBatchMenuCommand);
  c.add("DERIVE OFF", M::Whole, deriveOffCommand);
  c.add("INDEX OFF", M::Whole, indexOffCommand);
  c.add("SHOW PICKLIST", M::Prefix, showPicklistCommand);
  c.add("DELAY ", M::Prefix, delayCommand);
  c.add("PRESELECT ", M::Prefix, preselectCommand);
  // The printer words share one handler, which tells them apart by the upper-cased statement.
  for (const char* printer : {"LANDSCAPE", "NLQ OFF", "NLQ ON", "BOLD ON", "BOLD OFF", "UNDERLINE ON", "UNDERLINE OFF",
                              "ITALIC ON", "ITALICS ON", "ITALIC OFF", "ITALICS OFF", "6 LPI", "8 LPI", "MANUAL FEED"})
    c.add(printer, M::Whole, printerCommand);
  c.add("WAIT", M::Whole, [](CommandContext&) { return CommandResult{}; });
  c.add("NEXT BATCH", M::Prefix, nextBatchCommand);
  c.add("CLOSE", M::Whole, closeCommand);
  // No blank ends this keyword, because FIND without an argument continues the last search.
  c.add("FIND", M::Prefix, withFileErrors(findCommand));
  c.add("OPEN ", M::Prefix, withFileErrors(openCommand));
  c.add("SEEK ", M::Prefix, withFileErrors(seekCommand));
  c.add("READ ", M::Prefix, withFileErrors(readCommand));
  c.add("WRITE ", M::Prefix, withFileErrors(writeCommand));
  c.add("ERASE ", M::Prefix, withFileErrors(eraseCommand));
  // Must stand before SHELL, whose keyword is also a prefix of this one and would otherwise take
  // the statement.
  c.add("SHELL SMOOTH ", M::Prefix, shellSmoothCommand);
  c.add("SHELL ", M::Prefix, shellCommand);
  return c;
}

}  // namespace kl
