/*
 * Carries out one import from request to outcome, without touching the screen. The form's
 * definition, the source and the kind's own check come first, and only then is the target begun,
 * so these refusals write nothing. The kind's object then hands its records to the target, and
 * commit ends the work. The remaining functions are the helpers for the kinds: field values from
 * text, type matching and line splitting.
 */
#include "main/admin/import_run.h"

#include <numeric>

#include "main/admin/import_kinds.h"
#include "main/formula/number_text.h"
#include "main/storage/field_descriptor.h"
#include "platform/bytes.h"

namespace kl {

namespace {

std::unique_ptr<SourceImport> importOfKind(const ImportContext& context) {
  switch (context.request.kind) {
    case ImportKind::Dbase: return dbaseImport(context);
    case ImportKind::Delimited: return delimitedImport(context);
    case ImportKind::FixedLength: return fixedLengthImport(context);
    case ImportKind::Lines: break;
  }
  return lineImport(context);
}

// Records written with a definition whose record length cannot hold its fields would be
// wrong, so such a form counts as having none.
bool holdsItsFields(const FieldRecords& form) {
  // A negative length counts as 0, so it cannot hide another field's length. Fields of 10 and 8
  // need a record length of at least 21, as 3 bytes come on top of the sum.
  int sum = std::accumulate(form.fields.begin(), form.fields.end(), 0,
                            [](int total, const FieldDefRecord& f) { return total + std::max<int>(0, f.length); });
  return form.recordLength >= 3 + sum;
}

}  // namespace

const std::string& ImportContext::text(size_t line) const {
  // Static, because a reference to it is returned and must outlive the call.
  static const std::string kNone;
  return line < texts.size() ? texts[line] : kNone;
}

bool sourceHasBytes(FileSystem& files, std::string_view source) {
  std::optional<DirectoryEntry> entry = files.stat(source);
  return entry && !entry->isDirectory && entry->size > 0;
}

ImportOutcome runImport(FormStorage& storage, const ImportRequest& request, const std::vector<std::string>& texts,
                        ImportProgress& progress) {
  std::optional<FieldRecords> form = FormDefinition::readFieldRecords(storage.files, "", request.base);
  if (!form || !holdsItsFields(*form)) return ImportOutcome{.status = ImportStatus::NoDefinition};
  if (!sourceHasBytes(storage.files, request.source)) return ImportOutcome{.status = ImportStatus::SourceMissing};
  // The context holds references only, so the form, the request and the texts must stay alive as
  // long as it is used.
  ImportContext context{storage.files, request, *form, texts};
  std::unique_ptr<SourceImport> source = importOfKind(context);
  if (std::optional<ImportOutcome> refusal = source->check()) return *refusal;
  ImportTarget target(storage, request.base, form->recordLength, request.mode, request.title);
  if (!target.begin()) return ImportOutcome{.status = ImportStatus::Refused};
  ImportOutcome outcome;
  outcome.status = source->write(target, progress);
  outcome.records = target.added();
  outcome.unconverted = source->unconverted();
  // Reached after LineTooLong as well, which is how the lines before the long one are kept. An
  // exception in write leaves the function before this line.
  target.commit();
  return outcome;
}

bool isNumberField(const FieldDefRecord& field) { return keyClassOf(trimRight(field.typeName)) == 'N'; }

std::string blankValue(const FieldDefRecord& field) { return std::string(std::max<int>(0, field.length), ' '); }

std::string importedValue(const FieldDefRecord& field, std::string_view text) {
  const size_t length = static_cast<size_t>(std::max<int>(0, field.length));
  // Blank text is kept away from the conversion, so a missing number is stored as blanks and not
  // as some number.
  if (isNumberField(field) && !trim(text).empty()) return padText(doubleBytes(numericValue(text)), length);
  if (isNumberField(field)) return blankValue(field);
  return padText(text, length);
}

bool hasFieldOfTypes(const FieldRecords& form, std::string_view typeNames) {
  for (const FieldDefRecord& field : form.fields) {
    const std::string type = upperCase(trim(field.typeName));
    // For "A,B" the passes start at 0 and 2; the second finds no comma, takes 3 as the end and
    // sets start to 4, which ends the loop. Empty names are skipped, so a field with a blank type
    // matches nothing.
    for (size_t start = 0; start <= typeNames.size();) {
      size_t comma = std::min(typeNames.find(',', start), typeNames.size());
      std::string name = upperCase(trim(typeNames.substr(start, comma - start)));
      if (!name.empty() && name == type) return true;
      start = comma + 1;
    }
  }
  return false;
}

std::string countedText(std::string_view text, int64_t count) {
  return std::string(text) + " " + std::to_string(count);
}

// The lines are views into the text, which must outlive them. A text that closes with a line end
// gets no empty line after it.
std::vector<std::string_view> sourceLines(std::string_view text, bool crEndsLine) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of(crEndsLine ? std::string_view("\r\n") : std::string_view("\n"), start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    size_t next = end + 1;
    // CR LF is one end; without this step its LF would add an empty line when CR ends lines. In
    // "a\r\nb" the CR at 1 moves next to 3, where "b" starts.
    if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
    // Without CR ending lines, a CR before the LF belongs to the line end.
    size_t lineEnd = !crEndsLine && end > start && text[end - 1] == '\r' ? end - 1 : end;
    lines.push_back(text.substr(start, lineEnd - start));
    start = next;
  }
  return lines;
}

}  // namespace kl
