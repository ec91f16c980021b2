/*
 * Runs one procedure with the interactive services replaced by ones that answer without a user,
 * and converts report text for output. The replacements write into the result while runProcedure
 * is working, so the result is complete only after it returns.
 */
#include "tools/klrun/headless_run.h"

#include "main/console/system_state.h"
#include "main/procedures/interpreter_session.h"
#include "main/shell/procedure_run.h"
#include "main/storage/directory_files.h"
#include "platform/bytes.h"
#include "platform/code_page.h"

namespace kl::run {

HeadlessResult runHeadless(SystemState& state, FormStorage& storage, const HeadlessRequest& request) {
  HeadlessResult result;
  std::optional<ProcedureDirectoryEntry> entry = findProcedure(state.files, request.title);
  if (!entry) {
    result.failure = "no procedure \"" + trimRight(request.title) + "\" in PROC.DIR";
    return result;
  }
  std::string refusal;
  InterpreterParts parts;
  parts.inputScreen = presetInput(storage, request.presets, refusal);
  ProcedureServices services = procedureServices(storage, parts);
  // Keeps the file name and not the contents, so the caller has to read the file afterwards.
  services.viewer = [&result](SystemState&, const std::string& file, const std::string&) {
    result.screenOutput.push_back(file);
  };
  services.chooseDestination = [](SystemState&) -> std::optional<int> { return kOutputToScreen; };
  services.reportFailure = [&result](SystemState&, const std::string&, const ProcedureEnd& end) {
    std::string line = end.errorLine > 0 ? "Line " + std::to_string(end.errorLine) + ": " : "";
    result.failure = line + (end.errorMessage.empty() ? "the run failed" : end.errorMessage);
  };
  runProcedure(state, trimRight(entry->fileName), padText(entry->title, 20), services);
  // A refused input screen outranks whatever reportFailure stored, and started stays false so that
  // the caller can tell it from a run that failed midway.
  if (!refusal.empty()) {
    result.failure = refusal;
    return result;
  }
  result.started = true;
  return result;
}

std::string plainUtf8(std::string_view report) {
  std::string out;
  for (size_t i = 0; i < report.size(); ++i) {
    char c = report[i];
    // A CR is dropped only directly before LF; a lone one, even as the last byte, comes out as its
    // character.
    if (c == '\r' && i + 1 < report.size() && report[i + 1] == '\n') continue;
    if (c == '\n' || c == '\f' || c == '\t')
      out += c;
    else
      appendUtf8(out, unicodeOf(static_cast<uint8_t>(c)));
  }
  return out;
}

}  // namespace kl::run
