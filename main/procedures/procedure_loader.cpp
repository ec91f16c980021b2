/*
 * Reads a procedure file, cuts its text into statements and gathers what a run needs in one
 * LoadedProcedure. The declared output names decide which placements enter the layout, and
 * addOutputVariables turns those placements into variables of the run. A damaged file still gives
 * a result, with damaged set.
 */
#include "main/procedures/procedure_loader.h"

#include "main/formula/number_text.h"
#include "main/storage/field_values.h"
#include "platform/bytes.h"

namespace kl {

namespace {

bool hasExactName(const RunFields& fields, const std::string& name) {
  for (int f = 1; f <= fields.size(); ++f)
    if (fields[f].name == name) return true;
  return false;
}

}  // namespace

LoadedProcedure loadProcedure(File& file) {
  ProcedureFile procedure = readProcedureFile(file);
  std::vector<Statement> statements = cutStatements(procedure.statements);
  OutputFieldDeclaration declaration = declaredOutputFields(statements);
  LoadedProcedure loaded;
  loaded.misplacedDeclarationLine = declaration.misplacedLine;
  loaded.damaged = procedure.damaged;
  loaded.layout = buildReportLayout(procedure, std::move(declaration.names));
  loaded.statements = StatementTable(std::move(statements));
  return loaded;
}

void addOutputVariables(const ReportLayout& layout, RunFields& fields) {
  for (const PlacementRecord& p : layout.placements) {
    std::string name = trimRight(p.name);
    // Entries added earlier in this loop count too, so of two placements with one name the first
    // sets the type and width.
    if (name.find('.') != std::string::npos || hasExactName(fields, name)) continue;
    std::string type = upperCase(trim(p.typeName));
    FieldDescriptor entry;
    if (type == "TEXT" || type == "TEXT BLOCK") {
      entry = textEntry(name, p.dataWidth, type);
    } else {
      entry = numberEntry(name, type, static_cast<int>(numericValue(p.decimals)));
    }
    // Replaces the width set by textEntry or numberEntry, for example 19 for a number.
    entry.displayWidth = static_cast<int16_t>(p.displayWidth);
    std::string value = entry.keyClass == 'T' ? blankValue(entry) : numberValue(0);
    fields.add(std::move(entry), std::move(value));
  }
}

}  // namespace kl
