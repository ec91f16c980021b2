#pragma once
// The statements the interpreter knows, as a table tried in order: the first row whose
// keyword matches the statement (upper-cased) runs it. A statement no row knows goes to
// the external commands.
#include <string_view>
#include <vector>

namespace kl {

class ProcedureRun;

enum class StatementMatch {
  Exact,       // the whole statement is one of the keywords
  Prefix,      // the statement starts with one of them
  Assignment,  // name "=" formula
  Anything,    // the external command handler
};

struct StatementKind {
  std::vector<std::string_view> keywords;
  StatementMatch match;
  void (*run)(ProcedureRun& run);
};

// The rows in the order they are tried.
const std::vector<StatementKind>& statementKinds();
// The row of a statement as it stands (text and compiled flag).
int statementKindOf(std::string_view statement, int compiled);
void runStatementKind(int kind, ProcedureRun& run);

}  // namespace kl
