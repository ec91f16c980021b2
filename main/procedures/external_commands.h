#pragma once
// The external-command handler: the statements the interpreter does not know, run
// between two steps. Rows are tried in the order they were added; the first whose
// keyword matches (upper case) runs the statement and leaves a result code.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kl {

class FormulaEngine;
class ProcedureRun;
struct SystemState;

enum CommandCode : int {
  kCommandDone = 0,
  kCommandFailed = 1,        // the message says why; "Unrecognised Command" when empty
  kCommandStops = 2,         // the run ends as EXIT PROCEDURE ends it
  kCommandStopsQuietly = 5,  // the run ends without a message
};

struct CommandResult {
  int code = kCommandDone;
  std::string message;
};

struct CommandContext {
  SystemState& system;
  ProcedureRun& run;
  FormulaEngine& engine;
  std::string statement;  // as the table holds it (prepared arguments translated)
  std::string upper;      // upper-cased
};

enum class CommandMatch {
  Whole,   // the statement is the keyword
  Prefix,  // the statement starts with the keyword (its length counts, blanks included)
};

using CommandHandler = std::function<CommandResult(CommandContext&)>;

class ExternalCommands {
 public:
  void add(std::string_view keyword, CommandMatch match, CommandHandler handler);
  // The first row that matches runs; result 1 with "Unrecognised Command" when none does.
  CommandResult run(CommandContext& context) const;

 private:
  struct Row {
    std::string keyword;
    CommandMatch match;
    CommandHandler handler;
  };
  std::vector<Row> rows_;
};

// Every command of the table in its order.
ExternalCommands standardExternalCommands();

// The argument after a keyword of the given length, translated on the first execution
// and kept in the statement behind the keyword as written (compiled flag 1).
std::string preparedArgument(CommandContext& context, size_t keywordLength);

}  // namespace kl
