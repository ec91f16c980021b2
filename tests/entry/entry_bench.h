#pragma once
// A form built by the designer into a headless system's data directory, with the shipped
// message file, and the entry screen run over it with a key script.
#include <string>

#include <map>

#include "main/entry/entry_screen.h"
#include "main/storage/form_definition.h"
#include "main/storage/form_storage.h"
#include "tests/designer/design_fixtures.h"
#include "tests/support/headless_system.h"
#include "tests/support/storage_report_log.h"

namespace kl::testing {

struct EntryBench {
  // sources: file name -> text, built together (the form's base name is the form's).
  explicit EntryBench(const std::map<std::string, std::string>& sources);

  // Types the keys and runs the screen until it is left; the script must end with the Esc
  // that leaves it.
  void run(const std::string& base, const std::string& keys, bool viewMode = false);
  // The form as its files now hold it.
  FormDefinition form(const std::string& base);
  std::string file(const std::string& name) const;

  HeadlessSystem sys;
  StorageReportLog report;
  FormStorage storage{sys.files, report};
  EntryServices services;

 private:
  SourceTree sources_;
};

}  // namespace kl::testing
