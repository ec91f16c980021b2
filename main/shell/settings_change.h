#pragma once
// Changing the settings from the screens. A change gathers the fields of one
// configuration file that belong together (the three margins of the printer, a paper's
// length, width and name, the five VAT rates) and writes them in place as one write
// covering them all. The files are 405 bytes, inside the first sector of the disk, so a
// crash leaves either every field of the change old or every one new, never half of it;
// the file keeps its name, its owner and its rights, which a replacing copy would not.
#include <string>
#include <string_view>
#include <vector>

#include "main/shell/configuration.h"

namespace kl {

struct SystemState;

class SettingsChange {
 public:
  // All fields of one change live in one file; a field of the other file is refused.
  SettingsChange& set(const IntegerSetting& setting, int value);
  SettingsChange& set(const DoubleSetting& setting, double value);
  SettingsChange& set(const TextSetting& setting, std::string_view text);  // cut or padded to the width

  struct Field {
    int offset;
    std::string bytes;
  };
  ConfigFile file() const { return file_; }
  const std::vector<Field>& fields() const { return fields_; }

 private:
  SettingsChange& add(ConfigFile file, int offset, std::string bytes);

  ConfigFile file_ = ConfigFile::Terminal;
  std::vector<Field> fields_;
};

// Writes the change. A settings file that is missing, read-only or out of reach is not
// written: a box names the file and says that nothing was changed, and the result is
// false, so that the caller leaves the setting in memory as it was.
bool saveSettings(SystemState& state, const SettingsChange& change);

}  // namespace kl
