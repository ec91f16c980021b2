/*
 * Gathers encoded field values for one configuration file and writes them back as a single block.
 * The set overloads turn a value into bytes and hand it to add, which keeps the fields in call
 * order. saveSettings checks that the file exists, lets changedSpan lay the fields over the bytes
 * now in the file, and passes the result to one writeSetting call. Expected file errors end in a
 * message box and false.
 */
#include "main/shell/settings_change.h"

#include <algorithm>
#include <stdexcept>

#include "main/console/boxes.h"
#include "main/console/centred_text.h"
#include "main/console/system_state.h"
#include "platform/bytes.h"
#include "platform/run_time_error.h"

namespace kl {

SettingsChange& SettingsChange::set(const IntegerSetting& s, int value) {
  return add(s.file, s.offset, integerBytes(value));
}

SettingsChange& SettingsChange::set(const DoubleSetting& s, double value) {
  return add(s.file, s.offset, doubleBytes(value));
}

SettingsChange& SettingsChange::set(const TextSetting& s, std::string_view text) {
  return add(s.file, s.offset, padText(text, static_cast<size_t>(s.width)));
}

SettingsChange& SettingsChange::add(ConfigFile file, int offset, std::string bytes) {
  // The first field decides the file, so the default value of file_ never counts; later fields
  // must match it.
  if (fields_.empty()) file_ = file;
  if (file != file_) throw std::invalid_argument("one settings change writes one file");
  fields_.push_back({offset, std::move(bytes)});
  return *this;
}

namespace {

// The span from the first changed byte to the last, as the file holds it now with the
// changed fields laid over it.
struct Span {
  int offset = 0;
  std::string bytes;
};

// Needs at least one field, which saveSettings ensures by returning early. Fields of 2 bytes at
// offset 10 and 8 bytes at offset 20 give first 10 and end 28: 18 bytes, with the gap from 12 to
// 19 written back as read.
Span changedSpan(FileSystem& files, const std::string& file, const SettingsChange& change) {
  const auto& fields = change.fields();
  int first = fields.front().offset, end = first;
  for (const auto& f : fields) {
    first = std::min(first, f.offset);
    end = std::max(end, f.offset + static_cast<int>(f.bytes.size()));
  }
  Span span{first, readSetting(files, file, first, end - first)};
  // A short read is filled with zero bytes, so that every replace below starts inside the string.
  span.bytes.resize(static_cast<size_t>(end - first), '\0');
  for (const auto& f : fields) span.bytes.replace(static_cast<size_t>(f.offset - first), f.bytes.size(), f.bytes);
  return span;
}

void showNotWritten(SystemState& state, const std::string& text) {
  Console& console = state.console;
  int attribute = state.colours.overlaidWindow;
  std::string saved = console.saveRectangle(9, 8, 14, 76);
  messageBox(state, 10, 10, 12, 70, attribute);
  console.writeAt(11, centredColumn(text.size()), text, attribute);
  console.beep();
  console.waitForKey();
  console.restoreRectangle(9, 8, saved);
}

}  // namespace

bool saveSettings(SystemState& state, const SettingsChange& change) {
  if (change.fields().empty()) return true;
  std::string file = configFileName(state, change.file());
  if (!state.files.exists(file)) {
    showNotWritten(state, "The settings file " + file + " is missing - nothing changed");
    return false;
  }
  try {
    Span span = changedSpan(state.files, file, change);
    writeSetting(state.files, file, span.offset, span.bytes);
  } catch (const RunTimeError& e) {
    // Only these four codes become a message; other errors go on to the caller.
    if (e.code() != kPermissionDenied && e.code() != kPathFileAccessError && e.code() != kFileNotFound &&
        e.code() != kPathNotFound)
      throw;
    showNotWritten(state, "The settings file " + file + " is read-only - nothing changed");
    return false;
  }
  return true;
}

}  // namespace kl
