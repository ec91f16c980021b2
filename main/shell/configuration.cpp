/*
 * Reads and writes single configuration fields, with the setting's type choosing the overload and
 * so the field's width: 2 bytes for an integer, 4 for a long, 8 for a double, and its own width
 * for a text. The setting also names the file and the offset. Range rules apply on reading only; a
 * write stores the value as given.
 */
#include "main/shell/configuration.h"

#include "main/console/system_state.h"
#include "platform/bytes.h"

namespace kl {

std::string configFileName(const SystemState& state, ConfigFile file) {
  return file == ConfigFile::Common ? std::string(kCommonConfigFile) : state.terminalFileName();
}

int borderStyleRule(int stored) { return stored >= 1 && stored <= 3 ? stored : 1; }
int oneUnlessTwoRule(int stored) { return stored == 2 ? 2 : 1; }
// A field that reads as 0, as one missing from the file does, gives port 2, whereas the two rules
// above turn 0 into 1.
int printerPortRule(int stored) { return stored == 1 ? 1 : 2; }

int readConfig(SystemState& state, const IntegerSetting& s) {
  int stored = getInteger(readSetting(state.files, configFileName(state, s.file), s.offset, 2), 0);
  // A setting without a rule returns the stored number unchecked, so its caller must allow for
  // values out of range.
  return s.rule ? s.rule(stored) : stored;
}

int32_t readConfig(SystemState& state, const LongSetting& s) {
  return getLong(readSetting(state.files, configFileName(state, s.file), s.offset, 4), 0);
}

double readConfig(SystemState& state, const DoubleSetting& s) {
  return getDouble(readSetting(state.files, configFileName(state, s.file), s.offset, 8), 0);
}

std::string readConfig(SystemState& state, const TextSetting& s) {
  return readSetting(state.files, configFileName(state, s.file), s.offset, s.width);
}

void writeConfig(SystemState& state, const IntegerSetting& s, int value) {
  writeSetting(state.files, configFileName(state, s.file), s.offset, integerBytes(value));
}

void writeConfig(SystemState& state, const LongSetting& s, int32_t value) {
  writeSetting(state.files, configFileName(state, s.file), s.offset, longBytes(value));
}

void writeConfig(SystemState& state, const DoubleSetting& s, double value) {
  writeSetting(state.files, configFileName(state, s.file), s.offset, doubleBytes(value));
}

void writeConfig(SystemState& state, const TextSetting& s, std::string_view text) {
  // Filling the whole width overwrites what a longer earlier text would otherwise leave behind.
  writeSetting(state.files, configFileName(state, s.file), s.offset, padText(text, static_cast<size_t>(s.width)));
}

void ensureTerminalFile(SystemState& state) {
  std::string terminalFile = configFileName(state, ConfigFile::Terminal);
  // An existing terminal file is left alone, since copying over it would lose this workplace's own
  // settings.
  if (!state.files.exists(terminalFile)) state.files.copyFile(kCommonConfigFile, terminalFile);
}

}  // namespace kl
