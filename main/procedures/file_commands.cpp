/*
 * Runs the commands that open, search, position, read, write, close and delete outside files. The
 * open file is held in the run's state, while its position and length are system variables: SEEK,
 * READ and WRITE take the position from there and put the new one back once their work has
 * succeeded. Formula arguments are translated on a statement's first execution and evaluated on
 * each one. Reads, writes and directory searches go through retryingDiskErrors, so a retry repeats
 * that one operation and not the whole command. Positions count from 1 but file offsets from 0,
 * hence the steps of one between them.
 */
#include "main/procedures/file_commands.h"

#include <cmath>
#include <optional>

#include "main/console/system_state.h"
#include "main/formula/dates.h"
#include "main/formula/formula_engine.h"
#include "main/formula/internal_form.h"
#include "main/formula/number_text.h"
#include "main/procedures/file_command_errors.h"
#include "main/procedures/interpreter.h"
#include "main/procedures/line_wrap.h"
#include "platform/bytes.h"
#include "platform/read_line.h"
#include "platform/run_time_error.h"

namespace kl {

namespace {

constexpr std::string_view kNoFileOpen = "No file open !";
constexpr size_t kLineBackReach = 254;  // bytes searched backwards for the previous line

std::string evaluated(CommandContext& context, std::string_view internalForm) {
  return context.engine.evaluateFormula(internalForm, 0).text;
}

// Under the default rounding mode a half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
double rounded(double value) { return std::nearbyint(value); }

// The argument of a command with two parts ("READ count TO name", "WRITE text LINE_LEN
// n"): both parts translated on the first execution and kept in the statement behind the
// keyword and the separator as written. No separator: the second part is absent.
struct ArgumentParts {
  std::string first;
  std::optional<std::string> second;
};

ArgumentParts preparedParts(CommandContext& context, size_t keywordLength, std::string_view separator,
                            bool translateFirst = true) {
  ProcedureRun& run = context.run;
  StatementTable& statements = run.state().statements;
  int at = run.current();
  std::string text = statements.text(at);
  // The separator is searched for on every execution, so the kept statement must still contain it.
  // In "WRITE A LINE_LEN 40" the keyword takes 6 characters and the separator is found at 7, which
  // leaves "A" and "40" as the parts.
  size_t split = upperCase(text).find(separator, keywordLength);
  ArgumentParts parts;
  parts.first = text.substr(std::min(keywordLength, text.size()),
                            split == std::string::npos ? std::string::npos : split - keywordLength);
  if (split != std::string::npos) parts.second = text.substr(split + separator.size());
  if (statements.compiled(at) != kNotPrepared) return parts;
  // READ passes false when its first part is the word LINE: that word must stay as written,
  // because readCommand looks for it again on the next execution.
  if (translateFirst) run.translate(parts.first);
  std::string prepared = text.substr(0, keywordLength) + parts.first;
  if (parts.second) {
    run.translate(*parts.second);
    prepared += text.substr(split, separator.size()) + *parts.second;
  }
  // Marks the statement as prepared, so that the translated parts are not translated a second
  // time.
  statements.prepare(at, prepared, kPreparedFormula);
  context.statement = prepared;
  return parts;
}

// Made afresh by openFile for each command and not kept, since the procedure may change File_Pos
// between two commands.
struct OpenFile {
  File& file;
  uint64_t position;  // 1-based, as File_Pos holds it
};

RunFields& fieldsOf(CommandContext& context) { return context.run.fields(); }

// The open file and File_Pos; nothing when no file is open.
std::optional<OpenFile> openFile(CommandContext& context) {
  RunFields& fields = fieldsOf(context);
  File* file = context.run.state().externalFile.file.get();
  std::optional<double> position = fields.number(fields.system.filePos);
  // A procedure can set File_Pos to anything. A value that rounds below 1 counts as no open file
  // even while one is held, which also keeps position - 1 from wrapping round in the unsigned
  // arithmetic.
  if (!file || !position || rounded(*position) < 1) return std::nullopt;
  return OpenFile{*file, static_cast<uint64_t>(rounded(*position))};
}

void setPosition(CommandContext& context, uint64_t position) {
  fieldsOf(context).setNumber(fieldsOf(context).system.filePos, static_cast<double>(position));
}

uint64_t sizeOf(CommandContext& context, File& file) {
  uint64_t size = 0;
  retryingDiskErrors(context.system, [&] { size = file.size(); });
  return size;
}

std::string readBytes(CommandContext& context, File& file, uint64_t from, size_t count) {
  std::string bytes;
  retryingDiskErrors(context.system, [&] { bytes = file.readAt(from, count); });
  return bytes;
}

// One line from the 1-based position: the line and the position after it.
std::pair<std::string, uint64_t> lineAt(CommandContext& context, File& file, uint64_t position) {
  std::string line;
  // The seek belongs inside the retried operation: a read that failed halfway may have moved the
  // file, and the next try has to start at the same place.
  retryingDiskErrors(context.system, [&] {
    file.seek(position - 1);
    line = readLine(file);
  });
  return {line, file.position() + 1};
}

// The start of the line before the one the position is in (or starts).
uint64_t previousLineStart(CommandContext& context, File& file, uint64_t position) {
  // Near the start of the file the search begins at byte 1; position 300 gives 46, so the 254
  // bytes from 46 to 299 are read.
  uint64_t from = position < kLineBackReach + 2 ? 1 : position - kLineBackReach;
  // With "ab", CR LF, "cd", CR LF and position 9, eight bytes are read. The scan starts at index
  // 5, passing over the line end at 6, and finds the one at 2, so the result is 1 + 2 + 2 = 5,
  // where "cd" starts.
  std::string bytes = readBytes(context, file, from - 1, static_cast<size_t>(position - from));
  // The last CR LF before the position ends the line the position starts; it is skipped.
  for (size_t i = bytes.size() >= 3 ? bytes.size() - 2 : 0; i-- > 0;)
    if (bytes[i] == '\r' && bytes[i + 1] == '\n') return from + i + 2;
  // Without an earlier line end the previous line starts the file if the search reached byte 1;
  // otherwise it is longer than the reach and the position is left unchanged.
  return from == 1 ? 1 : position;
}

// A file date and time as the system's date and time numbers.
void noteFileDate(CommandContext& context, const std::string& name) {
  RunFields& fields = fieldsOf(context);
  std::optional<DirectoryEntry> entry;
  retryingDiskErrors(context.system, [&] { entry = context.system.files.stat(name); });
  if (!entry) return;
  const LocalDateTime& t = entry->modified;
  fields.setNumber(fields.system.fileDate, dateNumberOf(t.date));
  // The time is in seconds since midnight: 01:02:03 gives 3723.
  fields.setNumber(fields.system.fileTime, t.hour * 3600 + t.minute * 60 + t.second);
}

std::vector<DirectoryEntry> filesMatching(CommandContext& context, const std::string& pattern) {
  std::vector<DirectoryEntry> found;
  retryingDiskErrors(context.system, [&] { found = context.system.files.find(pattern); });
  std::erase_if(found, [](const DirectoryEntry& e) { return e.isDirectory; });
  return found;
}

}  // namespace

// Closing with no file open is no error; the variables are just set to 0 again.
CommandResult closeCommand(CommandContext& context) {
  RunFields& fields = fieldsOf(context);
  context.run.state().externalFile.file.reset();
  fields.setNumber(fields.system.filePos, 0);
  fields.setNumber(fields.system.fileLen, 0);
  return {};
}

// An argument starts a new search, and FIND alone gives the next name of the last one. The
// directory is read again each time and only the count of names is kept, so files added or removed
// in between can shift which name comes next. Past the last name the result is an empty text.
CommandResult findCommand(CommandContext& context) {
  ExternalFile& external = context.run.state().externalFile;
  std::string argument = preparedArgument(context, 4);
  if (!trim(argument).empty()) {
    external.pattern = trimRight(evaluated(context, argument));
    external.found = 0;
  } else if (!external.pattern) {
    return {kCommandFailed, "File search Spec. required !"};
  }
  std::vector<DirectoryEntry> names = filesMatching(context, *external.pattern);
  size_t next = static_cast<size_t>(external.found);
  ++external.found;
  fieldsOf(context).setText(fieldsOf(context).system.foundFile, next < names.size() ? names[next].name : "");
  return {};
}

CommandResult openCommand(CommandContext& context) {
  ExternalFile& external = context.run.state().externalFile;
  std::string name = trimRight(evaluated(context, preparedArgument(context, 5)));
  if (external.file) return {kCommandFailed, "File already open !"};
  // Thrown rather than returned, so that withFileErrors gives it the same message as any other bad
  // name.
  if (name.empty()) throw RunTimeError(kBadFileName, "no file name");
  std::unique_ptr<File> file;
  retryingDiskErrors(context.system, [&] { file = context.system.files.open(name, OpenMode::ReadWrite); });
  uint64_t length = sizeOf(context, *file);
  noteFileDate(context, name);
  // The run takes the file over only after its size and date have been read; an error before this
  // point closes it again and leaves no file open.
  external.file = std::move(file);
  RunFields& fields = fieldsOf(context);
  fields.setNumber(fields.system.filePos, 1);
  fields.setNumber(fields.system.fileLen, static_cast<double>(length));
  return {};
}

CommandResult seekCommand(CommandContext& context) {
  std::optional<OpenFile> open = openFile(context);
  if (!open) return {kCommandFailed, std::string(kNoFileOpen)};
  // The two line words are compared before any translation, so they never reach the formula
  // engine.
  std::string argument = upperCase(trim(context.statement.substr(5)));
  uint64_t position = open->position;
  if (argument == "LINE_FORWARD") {
    uint64_t after = lineAt(context, open->file, position).second;
    // Past the last line the position stays where it was.
    if (after + 1 < sizeOf(context, open->file)) position = after;
  } else if (argument == "LINE_BACK") {
    position = previousLineStart(context, open->file, position);
  } else {
    // There is no upper limit here: a position past the end is accepted, and a later READ by count
    // gets nothing from it.
    double value = rounded(numericValue(evaluated(context, preparedArgument(context, 5))));
    if (value < 1) return {kCommandFailed, "Seek Value < 1 !"};
    position = static_cast<uint64_t>(value);
  }
  setPosition(context, position);
  return {};
}

CommandResult readCommand(CommandContext& context) {
  std::optional<OpenFile> open = openFile(context);
  if (!open) return {kCommandFailed, std::string(kNoFileOpen)};
  if (upperCase(context.statement).find(" TO ", 5) == std::string::npos) return {kCommandFailed, "Read without To !"};
  bool wholeLine =
      upperCase(context.statement.substr(5, upperCase(context.statement).find(" TO ", 5) - 5)).find("LINE") !=
      std::string::npos;
  ArgumentParts parts = preparedParts(context, 5, " TO ", !wholeLine);
  std::string target = trim(parts.second.value_or(""));
  // The target must be exactly one field code after translation; anything else becomes field 0 and
  // is left to the isEntry check.
  int field = target.size() == kFieldCodeLength && isFieldCodeAt(target, 0) ? fieldCodeNumber(target, 0) : 0;
  RunFields& fields = fieldsOf(context);
  if (!fields.isEntry(field)) return {kCommandFailed, "Variable undeclared or Field not defined in format"};

  File& file = open->file;
  uint64_t size = sizeOf(context, file);
  std::string bytes;
  uint64_t position = open->position;
  if (wholeLine) {
    auto [line, after] = lineAt(context, file, position);
    if (after > size + 1) {
      // The last line has no line end: the rest of the file, and the position at its end.
      bytes = position <= size ? readBytes(context, file, position - 1, static_cast<size_t>(size - position + 1)) : "";
      after = size + 1;
    } else {
      bytes = line;
    }
    position = after;
  } else {
    double count = rounded(numericValue(evaluated(context, parts.first)));
    uint64_t left = position <= size ? size - position + 1 : 0;
    // The count is limited to what is left before it becomes an integer, so a huge number cannot
    // overflow. In a file of 10 bytes at position 8, a count of 5 reads 3 bytes and moves the
    // position to 11.
    size_t wanted = count < 1 ? 0 : static_cast<size_t>(std::min<double>(count, static_cast<double>(left)));
    bytes = readBytes(context, file, position - 1, wanted);
    position += bytes.size();
  }
  fields.storeResult(field, bytes);
  setPosition(context, position);
  return {};
}

CommandResult writeCommand(CommandContext& context) {
  std::optional<OpenFile> open = openFile(context);
  if (!open) return {kCommandFailed, std::string(kNoFileOpen)};
  ArgumentParts parts = preparedParts(context, 6, " LINE_LEN ");
  std::string text = evaluated(context, parts.first);
  if (parts.second) text = wrapLines(text, static_cast<int>(rounded(numericValue(evaluated(context, *parts.second)))));
  retryingDiskErrors(context.system, [&] { open->file.writeAt(open->position - 1, text); });
  RunFields& fields = fieldsOf(context);
  // The position moves by the length of the text after wrapping, line ends included. The length is
  // asked of the file again, because the write may have replaced existing bytes, extended the file
  // or both.
  setPosition(context, open->position + text.size());
  fields.setNumber(fields.system.fileLen, static_cast<double>(sizeOf(context, open->file)));
  return {};
}

// The names are collected before the first removal. If one removal fails, the files before it are
// already gone and the error ends the command.
CommandResult eraseCommand(CommandContext& context) {
  std::string pattern = trim(evaluated(context, preparedArgument(context, 6)));
  std::vector<DirectoryEntry> names = filesMatching(context, pattern);
  if (names.empty()) throw RunTimeError(kFileNotFound, pattern);
  // The search gives bare names; they lie where the pattern points.
  std::string folder = pattern.substr(0, pattern.find_last_of("\\/:") + 1);
  // A pattern without a folder leaves the folder empty, since find_last_of then gives npos and
  // adding 1 makes it 0. "C:\TMP\*.BAK" gives "C:\TMP\" to put before each name.
  for (const DirectoryEntry& entry : names)
    retryingDiskErrors(context.system, [&] { context.system.files.remove(folder + entry.name); });
  return {};
}

}  // namespace kl
