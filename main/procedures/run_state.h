#pragma once
// The state of one procedure run, all of it emptied when a run starts: where the run
// stands, its open blocks, its switches, what it waits for between two steps, and how it
// ended. The interpreter (interpreter.h) and the statements work on it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "main/console/system_state.h"
#include "main/formula/translate.h"
#include "main/procedures/external_file.h"
#include "main/procedures/loop_level.h"
#include "main/procedures/report_layout.h"
#include "main/procedures/run_fields.h"
#include "main/procedures/run_form.h"
#include "main/procedures/statement_table.h"

namespace kl {

struct IfEntry {
  int elseTarget = 0;   // the statement after the IF's ELSE; 0 when it has none
  int endIfTarget = 0;  // the statement after its END IF (past the end when it has none)
};

// One open DO or FOR block; the run keeps a base record of zeros under them.
struct BlockRecord {
  bool ownsStatus = false;  // DISPLAY STATUS was first shown in this block
  bool indexOff = false;    // INDEX OFF was in force when the block began
  bool deriveOff = false;   // DERIVE OFF was in force when the block began
  size_t ifDepth = 1;       // the IF stack when the block began, restored when it ends
  int loopLevel = 0;        // the FOR level of a FOR block; 0 for a DO
};

// What the run waits for when a step returns with a pending action.
enum class ResumePoint {
  None,
  IfCondition,      // the condition of the IF at the program counter
  SelectionValue,   // the value a FOR selects by
  Assignment,       // the value of the assignment at the program counter
  DerivedValue,     // derived fields recomputed after a change
  ExternalCommand,  // the statement ran as an external command
  VariableListing,  // LIST VARIABLES was written and shown
};

// After the derived fields were recomputed, the run goes on with...
enum class AfterDerivation {
  NextStatement,  // the statement after the current one
  NewRecord,      // writing the NEW RECORD of the current loop
};

// A formula to evaluate, or derived fields to recompute, between two steps.
struct RunRequest {
  std::string formula;           // internal form
  int fieldNumber = 0;           // whose formula: the assignment target, or 0 for a code line
  std::vector<int> changed;      // ResumePoint::DerivedValue: the fields whose change to pass on
  RunForm* deriveAll = nullptr;  // or every derived field of this form (NEW RECORD, COPY ALL FROM)
};

// One item of a DISPLAY STATUS line: a literal text or a field of the run.
struct StatusItem {
  std::string literal;
  int field = 0;  // 0 for a literal
};

struct StatusDisplay {
  bool shown = false;
  std::string covered;  // rows 5 to 11, columns 2 to 78 before the box
};

struct RunState {
  std::string procedureFile;  // base name of the .PRO file
  std::string title;
  StatementTable statements;
  ReportLayout layout;
  RunFields fields;
  int inputEntries = 0;                // the input form's entries with CUR_FLD and FUN_KEY
  std::unique_ptr<RunForm> inputForm;  // when the input form has derived fields
  OrderedFieldNames names;             // the formula name index over the fields

  int pc = 1;       // the next statement
  int current = 0;  // the statement being executed; errors quote its line
  std::vector<IfEntry> ifStack = {IfEntry{}};
  std::map<int, IfEntry> ifTargets;  // what the scan after each IF found, by statement
  std::vector<int> doStack;          // for each open DO the statement after it
  std::vector<BlockRecord> blocks = {BlockRecord{}};

  // Run switches.
  bool deriveOff = false;
  bool indexOff = false;
  bool escapeOn = false;
  int pauseMode = 0;  // 0 off, 1 PAUSE ON, 2 AUTOPAUSE ON
  std::string statusText = "Running";
  int destination = 1;  // 1 screen, 2 printer, 4 disk

  RecordLoops loops;
  SubindexTable subindexes;
  StatusDisplay status;
  std::map<int, std::vector<StatusItem>> statusItems;         // prepared DISPLAY STATUS lines by statement
  std::map<int, int> declared;                                // DECLARE VARIABLES statement -> entries it added
  std::map<int, std::vector<std::pair<int, int>>> copyPairs;  // COPY ALL FROM statement -> (target, source)

  PendingAction pending = PendingAction::None;
  ResumePoint resume = ResumePoint::None;
  AfterDerivation afterDerivation = AfterDerivation::NextStatement;
  RunRequest request;
  int assignmentTarget = 0;

  bool ended = false;
  int errorLine = 0;
  std::string errorMessage;
  int endRequest = 0;  // 1 EXIT PROCEDURE, 2 chain, 5 + destination recall the input screen
  std::string chainedFile, chainedTitle;
  bool destinationChanged = false;

  ExternalFile externalFile;  // OPEN ... CLOSE
};

}  // namespace kl
