/*
 * Carries out an assignment in two halves. runAssignment translates the statement on its first
 * run, finds the target, notes it in the run state and starts the evaluation of the formula. The
 * result comes back through resumeAssignment, or as a number through resumeNumberAssignment, and
 * both read the noted target to decide where it goes. Each path then moves the run on exactly
 * once, either directly or by way of the derived fields.
 */
#include "main/procedures/assignment.h"

#include "main/formula/dates.h"
#include "main/formula/internal_form.h"
#include "main/formula/number_text.h"
#include "main/procedures/interpreter.h"
#include "main/procedures/report_output.h"
#include "platform/bytes.h"

namespace kl {

namespace {

// Day 1 is 1 January 1981, so this last number is 31 December 2080: 100 years of 365 days and 25
// leap days.
constexpr int kLastDateNumber = 36525;
constexpr int kSecondsPerDay = 86400;

bool isSystemValue(int target) {
  return target == kSystemDateCode || target == kSystemTimeCode || target == kGlobalNumberCode;
}

// A date text in month/day/year order, or a date number.
std::optional<int> dateNumberFrom(const std::string& text) {
  // One of these characters is enough to make it a date text, so a number written with a decimal
  // point also goes through the date check.
  if (text.find_first_of("/-.") != std::string::npos) {
    if (isValidDate(text, "US")) return parseDate(text, "US");
    return std::nullopt;
  }
  double number = numericValue(text);
  if (number >= 1 && number <= kLastDateNumber) return static_cast<int>(number);
  return std::nullopt;
}

// hh:mm:ss, or seconds since midnight.
std::optional<int> timeNumberFrom(const std::string& text) {
  if (text.find(':') != std::string::npos) {
    if (isValidTime(text)) return parseTime(text);
    return std::nullopt;
  }
  double number = numericValue(text);
  // Midnight is 0, so 86400 itself is already out of range; a fraction of a second is cut off.
  if (number >= 0 && number < kSecondsPerDay) return static_cast<int>(number);
  return std::nullopt;
}

// The procedure moves the program's clock, never the machine's.
void setSystemDate(Console& console, const std::string& text) {
  std::optional<int> date = dateNumberFrom(trim(text));
  if (!date) return;
  LocalDateTime now = console.now();
  // The 1 is taken off because day 1 is the starting date itself: 32 gives 1 February 1981. The
  // time of day stays as it was, and an unusable text has left the clock alone.
  now.date = civilFromDays(daysFromCivil(CivilDate{1981, 1, 1}) + *date - 1);
  console.setClock(now);
}

void setSystemTime(Console& console, const std::string& text) {
  std::optional<int> seconds = timeNumberFrom(trim(text));
  if (!seconds) return;
  LocalDateTime now = console.now();
  // For 45296 seconds this gives hour 12, minute 754 % 60 = 34 and second 56.
  now.hour = *seconds / 3600;
  now.minute = *seconds / 60 % 60;
  now.second = *seconds % 60;
  now.millisecond = 0;
  console.setClock(now);
}

void setDestination(ProcedureRun& run, const std::string& text) {
  static const struct {
    const char* word;
    int destination;
    const char* value;
  } kDestinations[] = {
      {"SCREEN", kOutputToScreen, "Screen"}, {"PRINTER", kOutputToPrinter, "Printer"}, {"DISK", kOutputToDisk, "Disk"}};
  // Case and surrounding blanks do not matter, and an unknown word changes nothing. The state and
  // the field's text are both set before the output is told of the change.
  std::string word = upperCase(trim(text));
  for (const auto& d : kDestinations) {
    if (word != d.word) continue;
    RunState& s = run.state();
    s.destination = d.destination;
    s.fields.setText(s.fields.system.output, d.value);
    run.output().destinationChanged(run);
    return;
  }
}

}  // namespace

// Just the part before the first "=" is examined, so IF A=1 THEN passes as well.
bool isAssignment(std::string_view statement) {
  size_t equals = statement.find('=');
  if (equals == std::string_view::npos) return false;
  std::string_view before = statement.substr(0, equals);
  return before.find('"') == std::string_view::npos && before.find('(') == std::string_view::npos;
}

void runAssignment(ProcedureRun& run) {
  RunState& s = run.state();
  int at = run.current();
  // The translated text replaces the statement, so a statement repeated in a loop is translated
  // once.
  if (s.statements.compiled(at) != kPreparedAssignment) {
    std::string text = run.statement();
    run.translate(text);
    s.statements.prepare(at, text, kPreparedAssignment);
  }
  const std::string& text = run.statement();
  // The search starts behind the field code because one of its number bytes could equal "=". The
  // sign must follow the code directly; otherwise the target becomes 0.
  size_t equals = text.find('=', kFieldCodeLength);
  int target = equals == kFieldCodeLength && isFieldCodeAt(text, 0) ? fieldCodeNumber(text, 0) : 0;
  if (!s.fields.isEntry(target) && !isSystemValue(target)) {
    run.fail("Variable undeclared or Field not defined in format");
    return;
  }
  // The target is kept in the run state because the result is delivered to a separate function.
  s.assignmentTarget = target;
  // Translation has left no blank outside quotes around the formula.
  run.evaluate(std::string_view(text).substr(equals + 1), isSystemValue(target) ? 0 : target, ResumePoint::Assignment);
}

bool assignsNumber(const ProcedureRun& run) {
  const RunState& s = run.state();
  int target = s.assignmentTarget;
  bool special = target == kSystemDateCode || target == kSystemTimeCode || target == kGlobalNumberCode ||
                 target == s.fields.system.output;
  // The special targets are excluded because resumeAssignment handles them from the result's text.
  return !special && s.fields.isEntry(target) && s.fields[target].keyClass == 'N';
}

namespace {

// The next statement, once the derived fields that depend on the target have followed it.
void deriveAfterAssigning(ProcedureRun& run, int target) {
  if (run.hasDerivedFields())
    run.deriveAfterChange({target}, AfterDerivation::NextStatement);
  else
    run.next();
}

}  // namespace

void resumeNumberAssignment(ProcedureRun& run, double value) {
  RunState& s = run.state();
  s.fields.setNumber(s.assignmentTarget, value);
  deriveAfterAssigning(run, s.assignmentTarget);
}

void resumeAssignment(ProcedureRun& run, const std::string& result) {
  RunState& s = run.state();
  int target = s.assignmentTarget;
  Console& console = run.system().console;
  if (target == kSystemDateCode) {
    setSystemDate(console, result);
  } else if (target == kSystemTimeCode) {
    setSystemTime(console, result);
  } else if (target == kGlobalNumberCode) {
    run.system().globalNumber = numericValue(result);
  } else if (target == s.fields.system.output) {
    setDestination(run, result);
  } else {
    s.fields.storeResult(target, result);
    deriveAfterAssigning(run, target);
    // The field's path has already moved the run on, so it must not reach the next below.
    return;
  }
  run.next();
}

}  // namespace kl
