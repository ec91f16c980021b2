/*
 * Turns the command line into an ImportRequest and runs it against a data directory. The arguments
 * are parsed and the format is chosen before the directory is touched, so a usage mistake ends
 * with exit code 2 and no import begun. After that the form is looked up, the message texts are
 * read, and runImport does the work. Its outcome becomes a line on standard error, a record count
 * on standard output, and exit code 0 or 1.
 */
#include "tools/kldesign/import_command.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "main/admin/import_run.h"
#include "main/admin/import_screen.h"
#include "main/console/message_file.h"
#include "platform/bytes.h"
#include "platform/code_page.h"
#include "tools/kldesign/data_directory_command.h"
#include "tools/kldesign/form_lookup.h"
#include "tools/kldesign/source_file.h"

namespace kl::design {

namespace {

const char* const kUsage =
    "usage: kldesign import DIR FORM FILE [--kind dbf|csv|fixed|lines] [--replace] [--skip N] [--header]\n";

struct ImportArguments {
  std::string dir, form, source, kind;
  bool replace = false, header = false;
  uint64_t skip = 0;
};

// An explicit kind wins; without one the extension decides, ignoring case: "STOCK.DBF" gives
// Dbase, "stock.txt" falls to Delimited. FixedLength and Lines are never guessed, and an unknown
// name gives nullopt, which the caller answers with the usage text.
std::optional<ImportKind> kindNamed(const std::string& kind, const std::string& source) {
  std::string name = kind;
  if (name.empty()) name = lowerCase(std::filesystem::path(source).extension().string()) == ".dbf" ? "dbf" : "csv";
  if (name == "dbf") return ImportKind::Dbase;
  if (name == "csv") return ImportKind::Delimited;
  if (name == "fixed") return ImportKind::FixedLength;
  if (name == "lines") return ImportKind::Lines;
  return std::nullopt;
}

// Options and positionals may be mixed in any order, and a repeated option keeps its last value.
// False means the usage text is due; the struct may then be partly filled.
bool parse(int argc, char** argv, ImportArguments& a) {
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // An option that lacks its value fails this test, falls through to the last branch and is
    // rejected there.
    bool hasValue = i + 1 < argc;
    if (arg == "--kind" && hasValue) {
      a.kind = argv[++i];
    } else if (arg == "--skip" && hasValue) {
      std::string digits = argv[++i];
      // At most 15 digits keeps the number far below the uint64_t limit, so stoull cannot throw;
      // the digit test also rules out signs and blanks.
      if (digits.empty() || digits.size() > 15 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
      a.skip = std::stoull(digits);
    } else if (arg == "--replace") {
      a.replace = true;
    } else if (arg == "--header") {
      a.header = true;
    } else if (!arg.empty() && arg[0] != '-') {
      positional.push_back(arg);
    } else {
      return false;
    }
  }
  if (positional.size() != 3) return false;
  a.dir = positional[0];
  a.form = fromUtf8(positional[1]);
  // Resolved against the current directory here, so the path no longer depends on it afterwards.
  a.source = std::filesystem::absolute(positional[2]).string();
  return true;
}

// What stopped an import, for standard error; empty for one that ran.
std::string refusal(const ImportOutcome& outcome, const std::vector<std::string>& texts, const std::string& base) {
  // Message lines are counted from 1; a number beyond the block gives an empty text instead of
  // reading past the vector.
  auto line = [&texts](size_t n) { return n >= 1 && n <= texts.size() ? trimRight(texts[n - 1]) : std::string(); };
  auto orDash = [](const std::string& s) { return s.empty() ? std::string("-") : s; };
  switch (outcome.status) {
    case ImportStatus::Imported: return "";
    case ImportStatus::LineTooLong: return line(17) + " (the lines before it were imported)";
    case ImportStatus::NoDefinition: return base + ".DEF cannot be read: nothing imported";
    case ImportStatus::SourceMissing: return "the source file is missing or empty: nothing imported";
    case ImportStatus::NotDbase: return std::string(kNotDbaseMessage);
    case ImportStatus::Misfit:
      return line(18) + " " + orDash(outcome.dbaseField) + "; " + line(19) + " " + orDash(outcome.formField);
    case ImportStatus::UnsupportedField: return line(16);
    case ImportStatus::Refused: return "another program works on " + base + ": nothing imported";
  }
  return "";
}

class NoProgress : public ImportProgress {
 public:
  // The command line shows no running progress, but runImport requires an object to report to.
  void progress(std::string_view) override {}
};

int importInto(FormStorage& storage, const ImportArguments& a, ImportKind kind) {
  std::optional<NamedForm> form = namedForm(storage.files, a.form);
  if (!form) {
    std::fprintf(stderr, "kldesign: no form \"%s\" in BASE.DIR, and no %s.DEF\n", toUtf8(a.form).c_str(),
                 toUtf8(upperCase(a.form)).c_str());
    return 1;
  }
  std::vector<std::string> texts = readMessageBlock(storage.files, "KL.MSG", kImportBlock);
  ImportRequest request{
      kind,   form->base, "\"" + form->title + "\"", a.source, a.replace ? ImportMode::Replace : ImportMode::Append,
      a.skip, a.header};
  NoProgress progress;
  ImportOutcome outcome = runImport(storage, request, texts, progress);
  std::string problem = refusal(outcome, texts, form->base);
  if (!problem.empty()) std::fprintf(stderr, "kldesign: %s\n", toUtf8(problem).c_str());
  // Reported whatever the status, since a run that stopped early may have converted characters
  // too.
  if (outcome.unconverted > 0)
    std::fprintf(stderr, "kldesign: %lld characters code page 437 lacks were imported as '?'\n",
                 static_cast<long long>(outcome.unconverted));
  // LineTooLong keeps the lines before the bad one, so it prints both the problem above and this
  // count, yet still exits with 1.
  if (outcome.status == ImportStatus::Imported || outcome.status == ImportStatus::LineTooLong)
    std::printf("%lld records imported into %s\n", static_cast<long long>(outcome.records), toUtf8(form->base).c_str());
  return outcome.status == ImportStatus::Imported ? 0 : 1;
}

}  // namespace

int importCommand(int argc, char** argv) {
  ImportArguments a;
  std::optional<ImportKind> kind;
  // The order matters: kindNamed needs the source that parse fills in, and past this test kind is
  // known to hold a value, which the lambda below dereferences.
  if (!parse(argc, argv, a) || !(kind = kindNamed(a.kind, a.source))) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  return onDataDirectory(a.dir, [&a, kind](FormStorage& storage) { return importInto(storage, a, *kind); });
}

}  // namespace kl::design
