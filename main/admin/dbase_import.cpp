// The dBASE import: each record of the file that is not marked deleted becomes one record
// of the form, its fields in descriptor order with the memo fields left out. Numbers (the
// numeric types of the message file) become DOUBLEs, every other field its text of the
// dBASE width. The form must fit: see dbaseMisfit.
#include "main/admin/dbase_import.h"

#include <algorithm>

#include "main/admin/dbase_file.h"
#include "main/admin/import_kinds.h"
#include "main/admin/source_encoding.h"
#include "platform/bytes.h"

namespace kl {

namespace {

constexpr char kDeletedFlag = '*';
constexpr size_t kRecordsAtATime = 4096;

// Both sides of a misfit are worded here, so they read alike in the message.
std::string described(std::string_view name, std::string_view type, int length) {
  return trim(name) + " " + trim(type) + " " + std::to_string(length);
}

// One import run: check opens the source and keeps its header, and write relies on both, so check
// must come first and return nothing.
class DbaseImport : public SourceImport {
 public:
  explicit DbaseImport(const ImportContext& context)
      : context_(context),
        numeric_(context.text(import_text::kNumericTypes)),
        memo_(context.text(import_text::kMemoTypes)) {}

  std::optional<ImportOutcome> check() override {
    source_ = context_.files.open(context_.request.source, OpenMode::Read);
    header_ = readDbaseHeader(*source_);
    if (!header_) return ImportOutcome{.status = ImportStatus::NotDbase};
    // write takes form fields by position without a bounds test, so a file with more fields than
    // the form has to be stopped here.
    if (std::optional<DbaseMisfit> misfit = dbaseMisfit(*header_, context_.form, numeric_, memo_))
      return ImportOutcome{
          .status = ImportStatus::Misfit, .dbaseField = misfit->dbaseField, .formField = misfit->formField};
    return std::nullopt;
  }

  ImportStatus write(ImportTarget& target, ImportProgress& progress) override {
    const uint64_t length = static_cast<uint64_t>(header_->recordLength);
    const int64_t count = header_->recordCount;
    // The character set is judged on every field's bytes at once.
    const std::string records = source_->readAt(header_->headerLength, static_cast<size_t>(count * length));
    // Chosen before the first record is converted, so one character set holds for the whole file.
    converter_ = SourceConverter::forSource(records);
    const std::string of = context_.text(import_text::kOf);
    std::string values;
    for (int64_t n = 1; n <= count; ++n) {
      progress.progress(countedText(context_.text(import_text::kRecordProgress), n) + countedText(of, count));
      // Records count from 1: with a length of 50, record 3 starts at byte 100.
      std::string_view record = std::string_view(records).substr(static_cast<size_t>((n - 1) * length), length);
      // Deleted records are skipped only after the progress text, so the count shown still runs up
      // to the total.
      if (record.empty() || record[0] == kDeletedFlag) continue;
      values.clear();
      size_t formField = 0;
      for (const DbaseField& field : header_->fields) {
        // formField stays put for a memo, so the next dBASE field pairs with the same form field,
        // just as in dbaseMisfit.
        if (isOneOf(field.type, memo_)) continue;
        // The 1 steps over the deletion flag: offset 10 starts at byte 11. The min keeps substr
        // from throwing when the record is cut short.
        std::string_view bytes = record.substr(std::min(record.size(), static_cast<size_t>(1 + field.offset)),
                                               static_cast<size_t>(field.length));
        const FieldDefRecord& target_field = context_.form.fields[formField++];
        // Numeric bytes go in as they stand; only text passes through the character set
        // conversion.
        values +=
            importedValue(target_field, isOneOf(field.type, numeric_) ? std::string(bytes) : converter_.convert(bytes));
      }
      target.add(values);
    }
    return ImportStatus::Imported;
  }

  int64_t unconverted() const override { return converter_.unconverted(); }

 private:
  // Held by reference, so the context must outlive the import.
  const ImportContext& context_;
  std::string numeric_, memo_;
  std::unique_ptr<File> source_;
  std::optional<DbaseHeader> header_;
  // Stands in until write picks the converter from the records.
  SourceConverter converter_{false};
};

}  // namespace

// Only the type is raised to upper case, so the letters must be capitals: 'n' is found in "NF". A
// blank type matches nothing, even if the letters contain a blank.
bool isOneOf(char type, std::string_view letters) {
  return type != ' ' && letters.find(upperCase(std::string(1, type))[0]) != std::string_view::npos;
}

// Walks the dBASE fields with next as the index of the form field due. With fields A, memo, B and
// a form of one field, A takes form field 0, the memo is passed over, and B finds none left and is
// reported alone.
std::optional<DbaseMisfit> dbaseMisfit(const DbaseHeader& header, const FieldRecords& form,
                                       std::string_view numericTypes, std::string_view memoTypes) {
  size_t next = 0;
  for (const DbaseField& field : header.fields) {
    if (isOneOf(field.type, memoTypes)) continue;
    const std::string dbase = described(field.name, std::string(1, field.type), field.length);
    if (next == form.fields.size()) return DbaseMisfit{dbase, ""};
    const FieldDefRecord& formField = form.fields[next++];
    // Numeric widths are not compared, since a number is stored as a DOUBLE whatever its width;
    // text must match exactly or the values after it would shift.
    bool fits = isOneOf(field.type, numericTypes) ? isNumberField(formField)
                                                  : !isNumberField(formField) && formField.length == field.length;
    if (!fits) return DbaseMisfit{dbase, described(formField.name, formField.typeName, formField.length)};
  }
  // The file ran out first: the earliest form field without a partner is reported.
  if (next < form.fields.size()) {
    const FieldDefRecord& formField = form.fields[next];
    return DbaseMisfit{"", described(formField.name, formField.typeName, formField.length)};
  }
  return std::nullopt;
}

std::unique_ptr<SourceImport> dbaseImport(const ImportContext& context) {
  return std::make_unique<DbaseImport>(context);
}

}  // namespace kl
