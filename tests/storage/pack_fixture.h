#pragma once
// A data directory for pack, auto pack and recovery: forms whose records hold a NAME
// (TEXT 6, indexed), an AMOUNT (FIXED POINT, indexed) and a NOTE (TEXT 4), 21 bytes each,
// written byte by byte so that each test says which records are live and which deleted.
#include <string>
#include <string_view>

#include "main/storage/form_definition.h"
#include "main/storage/form_storage.h"
#include "platform/posix_file_system.h"
#include "tests/support/storage_report_log.h"
#include "tests/support/temp_directory.h"

namespace kl::testing {

constexpr int kPackRecordLength = 21;

std::string packDefinition(std::string_view title = "Customers");
std::string packRecord(char status, std::string_view name, double amount, std::string_view note = "");
// Record i (1-based) of the statuses ("LDLDD") is named "R<i>" with amount i.
std::string packData(std::string_view statuses);

struct PackDirectory {
  PackDirectory() : files(dir.path(), {}), storage(files, report) {}

  // The form's definition (definitionFile: its name, <base>.DEF by default), its data and
  // its indexes as a build would leave them.
  void writeForm(const std::string& base, const std::string& data, const std::string& definitionFile = "");
  FormDefinition form(const std::string& base, const std::string& definitionFile = "");
  // What the indexes of the form lack or hold too much against its data file; empty
  // when they agree.
  std::string indexFaults(const std::string& base, const std::string& definitionFile = "");

  TempDirectory dir;
  PosixFileSystem files;
  StorageReportLog report;
  FormStorage storage;
};

}  // namespace kl::testing
