#include "main/procedures/declarations.h"

#include "main/procedures/interpreter.h"
#include "main/storage/field_values.h"
#include "platform/bytes.h"

namespace kl {

namespace {

// The END that closes the block the statement `from` lies in; past the last statement
// when there is none.
int endOf(const StatementTable& statements, int from) {
  for (int i = from; i <= statements.count(); ++i)
    if (upperCase(statements.text(i)) == "END") return i;
  return statements.count() + 1;
}

}  // namespace

void runDeclareVariables(ProcedureRun& run) {
  RunState& s = run.state();
  int at = run.current();
  int end = endOf(s.statements, at + 1);
  // Declared again (the block lies in a loop): the entries made the first time stand
  // first under their names, so new ones would never be seen.
  if (!s.declared.count(at)) {
    for (int i = at + 1; i < end; ++i) {
      const std::string& line = s.statements.text(i);
      std::string upper = upperCase(line);
      size_t as = upper.find(" AS ");
      if (as == std::string::npos) {
        s.current = i;  // the error names the line
        run.fail("A variable is declared as name AS type");
        return;
      }
      std::string name = trimRight(line.substr(0, as));
      std::string type = upperCase(trim(line.substr(as + 4)));
      if (upper.find("TEXT", as + 4) != std::string::npos) {
        s.fields.add(textEntry(name, kUnlimitedText), " ");
      } else {
        s.fields.add(numberEntry(name, type), numberValue(0));
      }
    }
    s.declared[at] = end;
    run.rebuildNameIndex();
  }
  run.jumpTo(end + 1);
}

void skipOutputDeclaration(ProcedureRun& run) { run.jumpTo(endOf(run.state().statements, run.current() + 1) + 1); }

}  // namespace kl
