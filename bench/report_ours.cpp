// The report through our system: a form CUSTOMER, title Customer (NAME indexed, AMOUNT,
// TOWN), and a procedure CUSTREP that prints one section per record, FOR Customer WITH NAME IN ORDER,
// to disk; built with the designer, the records appended through the form storage, and
// the procedure run as "Run Procedure" runs it, on a terminal nobody looks at.
#include <filesystem>
#include <fstream>

#include "bench/report_bench.h"
#include "main/console/system_state.h"
#include "main/formula/function_names.h"
#include "main/procedures/interpreter_session.h"
#include "main/storage/field_values.h"
#include "main/storage/form_definition.h"
#include "main/storage/form_records.h"
#include "main/storage/form_storage.h"
#include "platform/headless_terminal.h"
#include "platform/posix_file_system.h"
#include "tests/support/storage_report_log.h"
#include "tools/kldesign/application.h"
#include "tools/kldesign/build.h"

namespace kl::bench {

namespace {

const char* kForm = R"(form CUSTOMER
title Customer

page 1
 Name   [NAME              ]
 Amount [AMOUNT    ]
 Town   [TOWN                        ]
end page

field NAME
  indexed
field AMOUNT
  type FIXED POINT
field TOWN
)";

std::string procedureSource() {
  return std::string(R"(procedure CUSTREP
title Customer report
destination disk

statements
DECLARE OUTPUT FIELDS
  CUSTOMER.NAME
  CUSTOMER.AMOUNT
  CUSTOMER.TOWN
END
FOR Customer WITH NAME IN ORDER
  PRINT LINE
NEXT
end statements

layout
.LINE
)") + kReportLayout +
         R"(
end layout

placement CUSTOMER.NAME
  label NAME
placement CUSTOMER.AMOUNT
  label AMOUNT
  type FIXED POINT
  decimals 2
placement CUSTOMER.TOWN
  label TOWN
)";
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The system files a run reads, as the build made them.
void copySystemFiles(const std::string& directory) {
  for (const char* name : {"KL.MSG", "KL.PRS", "KL.C0"})
    std::filesystem::copy_file(std::filesystem::path(KL_SAMPLE_DIR) / name, std::filesystem::path(directory) / name);
  std::filesystem::copy_file(std::filesystem::path(directory) / "KL.C0", std::filesystem::path(directory) / "KL.C1");
}

}  // namespace

ReportTiming runReportOurs(const Dataset& data, const std::string& directory) {
  std::filesystem::path sources = std::filesystem::path(directory) / "sources";
  std::filesystem::create_directories(sources);
  writeFile(sources / "customer.form", kForm);
  writeFile(sources / "custrep.proc", procedureSource());
  std::string target = "OURS";  // a new folder gets its DOS name in capitals
  {
    PosixFileSystem files(directory, {});
    design::Application app = design::readApplication({sources.string()});
    design::buildApplication(files, app, target);
  }
  std::string dataDirectory = directory + "/" + target;
  copySystemFiles(dataDirectory);

  PosixFileSystem files(dataDirectory, {});
  testing::StorageReportLog report;
  FormStorage storage(files, report);
  {
    FormDefinition form = *FormDefinition::read(files, "", "CUSTOMER", FormLoadSettings{}).form;
    FormRecords records(files, form, storage.indexes);
    IndexBatch batch(storage.indexes);
    Record r = blankRecord(form);
    for (size_t i = 0; i < data.names.size(); ++i) {
      r.values = {textValue(data.names[i], form.fields[1]), numberValue(data.amounts[i]),
                  textValue(townOf(i), form.fields[3])};
      records.appendRecord(r);
    }
  }

  HeadlessTerminal terminal;
  SystemState state(terminal, files);
  state.functionNames = builtInFunctionNames();
  ReportTiming out;
  double start = now();
  runProcedure(state, "CUSTREP", "Customer report     ", procedureServices(storage));
  out.seconds = now() - start;
  out.output = readFile(std::filesystem::path(dataDirectory) / "CUSTREP.R1");
  for (char c : out.output) out.lines += c == '\n';
  return out;
}

}  // namespace kl::bench
