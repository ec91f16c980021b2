// The imports of text sources: delimited values, fixed-length blocks and one line per
// field. Each reads the whole source, converts it from UTF-8 when it is UTF-8, and cuts it
// into records.
#include <algorithm>
#include <cmath>

#include "main/admin/delimited_line.h"
#include "main/admin/import_kinds.h"
#include "main/admin/source_encoding.h"
#include "main/formula/number_text.h"

namespace kl {

namespace {

// Counted in bytes after conversion and tested by the delimited import: a line of 20000 bytes
// passes, one of 20001 ends the import, and the lines before it have already been added to the
// target.
constexpr size_t kLongestLine = 20000;

// A text source: its bytes after skip, converted to code page 437. A byte-order mark at the
// start of what is read is dropped.
class TextSource : public SourceImport {
 public:
  explicit TextSource(const ImportContext& context) : context_(context) {}

  int64_t unconverted() const override { return converter_.unconverted(); }

 protected:
  std::string readText(uint64_t skip = 0) {
    std::string bytes = context_.files.readWholeFile(context_.request.source);
    // Chosen from the whole source, so skipped bytes count in the choice too. It is kept in the
    // member because unconverted() asks this same converter after the read.
    converter_ = SourceConverter::forSource(bytes);
    // substr throws when its start lies past the end, so skip is capped: a skip of 500 on a source
    // of 300 bytes gives an empty text.
    std::string_view rest = std::string_view(bytes).substr(std::min<uint64_t>(skip, bytes.size()));
    if (startsWithByteOrderMark(rest)) rest.remove_prefix(kUtf8ByteOrderMark.size());
    return converter_.convert(rest);
  }

  // nullopt lets the import go on. The types to refuse come from the action's text of this line
  // number, not from a list in the code.
  std::optional<ImportOutcome> refuseTypes(size_t refusedTypesLine) {
    if (!hasFieldOfTypes(context_.form, context_.text(refusedTypesLine))) return std::nullopt;
    return ImportOutcome{.status = ImportStatus::UnsupportedField};
  }

  // Held by reference, so the context must outlive the import.
  const ImportContext& context_;
  SourceConverter converter_{false};
};

// Makes one record of each line, its values matched to the form's fields by position.
class DelimitedImport : public TextSource {
 public:
  using TextSource::TextSource;

  std::optional<ImportOutcome> check() override { return refuseTypes(import_text::kDelimitedRefused); }

  ImportStatus write(ImportTarget& target, ImportProgress& progress) override {
    const std::string& delimiterText = context_.text(import_text::kDelimiter);
    const char delimiter = delimiterText.empty() ? ',' : delimiterText[0];
    const std::string text = readText();
    const std::vector<FieldDefRecord>& fields = context_.form.fields;
    std::string record;
    int64_t count = 0;
    // The lines are views into text, which must stay unchanged until the loop ends.
    std::vector<std::string_view> lines = sourceLines(text, false);
    // Dropped before the loop, so the header is neither counted in the progress nor held to the
    // length limit.
    if (context_.request.headerLine && !lines.empty()) lines.erase(lines.begin());
    for (std::string_view line : lines) {
      if (line.size() > kLongestLine) return ImportStatus::LineTooLong;
      progress.progress(countedText(context_.text(import_text::kLineProgress), ++count));
      std::vector<std::string> values = delimitedValues(line, delimiter);
      // The buffer is reused for each line. With four fields and two values, fields 3 and 4 are
      // appended as blanks, which keeps each field at its place in the record.
      record.clear();
      // Values past the form's last field are left out.
      for (size_t i = 0; i < fields.size(); ++i)
        record += i < values.size() ? importedValue(fields[i], values[i]) : blankValue(fields[i]);
      target.add(record);
    }
    return ImportStatus::Imported;
  }
};

// Cuts the text into blocks by position alone; line ends have no meaning here.
class FixedLengthImport : public TextSource {
 public:
  using TextSource::TextSource;

  // No field type is refused, because the blocks go to the target without passing through
  // importedValue.
  std::optional<ImportOutcome> check() override { return std::nullopt; }

  ImportStatus write(ImportTarget& target, ImportProgress& progress) override {
    // A record length of 103 gives blocks of 100 bytes. A length of 3 gives 0 and must return
    // here, before the division by block.
    const size_t block = static_cast<size_t>(context_.form.recordLength - 3);
    if (block == 0) return ImportStatus::Imported;
    const std::string text = readText(context_.request.skip);
    // Half a block counts to the even neighbour: 11.5 blocks are 12 records, 10.5 are 10.
    const auto count = static_cast<int64_t>(roundHalfEven(static_cast<double>(text.size()) / block));
    for (int64_t n = 1; n <= count; ++n) {
      progress.progress(countedText(context_.text(import_text::kRecordProgress), n));
      // With blocks of 100, 1150 bytes make 12 records, the last starting at 1100 with 50 bytes.
      // 1050 bytes make 10, and the final 50 bytes are not imported.
      size_t at = static_cast<size_t>(n - 1) * block;
      target.add(std::string_view(text).substr(std::min(at, text.size()), block));  // padded by the target
    }
    return ImportStatus::Imported;
  }
};

// Takes as many lines as the form has fields for each record, one line per field in form order.
class LineImport : public TextSource {
 public:
  using TextSource::TextSource;

  std::optional<ImportOutcome> check() override { return refuseTypes(import_text::kLinesRefused); }

  ImportStatus write(ImportTarget& target, ImportProgress& progress) override {
    const std::vector<FieldDefRecord>& fields = context_.form.fields;
    // Without fields the loop below would step by 0 and never end.
    if (fields.empty()) return ImportStatus::Imported;
    const std::string text = readText();
    const std::vector<std::string_view> lines = sourceLines(text, true);
    std::string record;
    for (size_t first = 0; first < lines.size(); first += fields.size()) {
      record.clear();
      for (size_t i = 0; i < fields.size(); ++i) {
        size_t line = first + i;
        if (line < lines.size()) progress.progress(countedText(kImportingLine, static_cast<int64_t>(line + 1)));
        record += line < lines.size() ? importedValue(fields[i], lines[line]) : blankValue(fields[i]);
      }
      target.add(record);
    }
    return ImportStatus::Imported;
  }
};

}  // namespace

// The import returned keeps a reference to context, so the caller must keep the context alive
// until the import is done; this holds for all three factories.
std::unique_ptr<SourceImport> delimitedImport(const ImportContext& context) {
  return std::make_unique<DelimitedImport>(context);
}
std::unique_ptr<SourceImport> fixedLengthImport(const ImportContext& context) {
  return std::make_unique<FixedLengthImport>(context);
}
std::unique_ptr<SourceImport> lineImport(const ImportContext& context) { return std::make_unique<LineImport>(context); }

}  // namespace kl
