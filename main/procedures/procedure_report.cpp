/*
 * Passes the report statements of a run on to a ReportWriter and turns its answers into run
 * control: an error fails the run, a stop ends it quietly, and a restart position becomes a jump.
 * startRun must come first, because it sets run_ and makes the writer that the other methods use;
 * only close accepts that there is none. The writer in turn reaches page number, margin, escape
 * and pause settings through RunContext, which works directly on the run's own fields and state.
 */
#include "main/procedures/procedure_report.h"

#include "main/procedures/interpreter.h"
#include "main/procedures/print_section.h"
#include "main/shell/subsystem_actions.h"
#include "platform/run_time_error.h"

namespace kl {

namespace {

// A second pass cannot start or end inside a FOR loop: its records would be read again
// from wherever the loop stands.
bool insideForLoop(ProcedureRun& run) { return run.state().loops.current != 0; }

// The printer commands of the external-command table that add a printer code.
struct CodeCommand {
  const char* command;
  PrinterCode code;
};
// Commands are compared exactly, so ITALIC and ITALICS each need a row, though both lead to the
// same code.
constexpr CodeCommand kCodeCommands[] = {
    {"BOLD ON", PrinterCode::BoldOn},       {"BOLD OFF", PrinterCode::BoldOff},
    {"ITALIC ON", PrinterCode::ItalicOn},   {"ITALICS ON", PrinterCode::ItalicOn},
    {"ITALIC OFF", PrinterCode::ItalicOff}, {"ITALICS OFF", PrinterCode::ItalicOff},
    {"NLQ ON", PrinterCode::NlqOn},         {"NLQ OFF", PrinterCode::NlqOff},
};

}  // namespace

double ProcedureReport::RunContext::pageNumber() const {
  const RunFields& fields = report_.run_->fields();
  return fields.number(fields.system.pageNumber).value_or(0);
}

void ProcedureReport::RunContext::setPageNumber(double page) {
  RunFields& fields = report_.run_->fields();
  fields.setNumber(fields.system.pageNumber, page);
}

void ProcedureReport::RunContext::setBottomMargin(double inches) {
  RunFields& fields = report_.run_->fields();
  fields.setNumber(fields.system.bottomMargin, inches);
}

bool ProcedureReport::RunContext::escapeOn() const { return report_.run_->state().escapeOn; }
int ProcedureReport::RunContext::pauseMode() const { return report_.run_->state().pauseMode; }
void ProcedureReport::RunContext::setPauseMode(int mode) { report_.run_->state().pauseMode = mode; }

void ProcedureReport::startRun(ProcedureRun& run) {
  // Set before the writer starts, since context_ reaches the run through this pointer.
  run_ = &run;
  writer_ = std::make_unique<ReportWriter>(state_, context_);
  const RunState& s = run.state();
  // A file error that the run does not take over is thrown on to the caller.
  try {
    if (!writer_->start({.destination = s.destination, .outputFile = procedureOutputFile(state_, s.procedureFile)}))
      run.stopQuietly();
  } catch (const RunTimeError& e) {
    // The output file is the run's first file: its faults are the run's, as later ones are.
    if (!run.failOnFileError(e.code())) throw;
  }
}

void ProcedureReport::print(ProcedureRun& run, int section) {
  const ReportLayout& layout = run.state().layout;
  // runPrint passes 0 for a name the layout does not have, and that ends here as an error.
  if (section < 1 || section > static_cast<int>(layout.sections.size())) {
    run.fail("Undefined Print Section");
    return;
  }
  const PrintSection& lines = layout.sections[static_cast<size_t>(section - 1)];
  const RunFields& fields = run.fields();
  // Values are looked up by name when the section is printed, so a PRINT shows the fields as they
  // stand at that moment. An unknown name gives no value.
  PrintValueLookup lookup = [&fields](std::string_view name) -> std::optional<PrintValue> {
    int f = fields.find(name);
    if (f == 0) return std::nullopt;
    return PrintValue{fields[f].typeName, fields.value(f)};
  };
  const PrinterDefinition& printer = writer_->printer();
  UnderlineCodes underline{writer_->underline(), printer.underlineOn, printer.underlineOff};
  bool printed = printSectionLines(
      {&layout.lines, &layout.placements, lines.firstLine, lines.lastLine}, lookup, state_.settings, underline,
      [this](const ReportLine& line) { return writer_->printLine(line) == ReportFlow::Go; });
  if (!printed) run.stopQuietly();
}

void ProcedureReport::lineFeed(ProcedureRun& run) {
  if (writer_->lineFeed() == ReportFlow::Stop) run.stopQuietly();
}

void ProcedureReport::pageFeed(ProcedureRun&) { writer_->pageFeed(); }

void ProcedureReport::charactersPerInch(ProcedureRun&, int cpi) { writer_->charactersPerInch(cpi); }

void ProcedureReport::oddPagePrint(ProcedureRun& run, bool forBinding) {
  // run.state().pc already stands at the statement after this one, because runOddPagePrint calls
  // next() before it gets here.
  PassChange change = writer_->oddPagePrint(forBinding, insideForLoop(run), run.state().pc);
  if (!change.error.empty()) run.fail(change.error);
}

void ProcedureReport::evenPagePrint(ProcedureRun& run) {
  PassChange change = writer_->evenPagePrint(insideForLoop(run));
  // The order of the checks makes an error outweigh a stop, and a stop outweigh a restart. With
  // restartAt 0 the run simply goes on at the next statement.
  if (!change.error.empty()) {
    run.fail(change.error);
  } else if (change.stopped) {
    run.stopQuietly();
  } else if (change.restartAt > 0) {
    run.jumpTo(change.restartAt);
  }
}

void ProcedureReport::printerCommand(ProcedureRun&, std::string_view command) {
  // A command that matches nothing here or below passes without effect.
  for (const CodeCommand& c : kCodeCommands)
    if (command == c.command) writer_->addCode(c.code);
  if (command == "UNDERLINE ON" || command == "UNDERLINE OFF") writer_->setUnderline(command == "UNDERLINE ON");
  if (command == "6 LPI" || command == "8 LPI") writer_->linesPerInch(command == "8 LPI" ? 8 : 6);
  if (command == "MANUAL FEED") writer_->manualFeed();
  if (command == "LANDSCAPE") writer_->landscape();
}

void ProcedureReport::destinationChanged(ProcedureRun& run) {
  if (!writer_->changeDestination(run.state().destination)) run.stopQuietly();
}

void ProcedureReport::finish(ProcedureRun&) { writer_->finish(); }

void ProcedureReport::abandon(ProcedureRun&) { writer_->abandon(); }

void ProcedureReport::close(ProcedureRun&) {
  if (writer_) writer_->close();
}

}  // namespace kl
