/*
 * Decides whether a changed form design forces its records to be rewritten, and rewrites them. The
 * old records are read whole, each new field is matched to an old one by name, and each value is
 * converted and appended to a fresh data file. Fields correspond by name without regard to case or
 * outer blanks, while layouts are compared by position. Along the way the notes list single values
 * left blank and tally the rest, so the summary has to come after the last record.
 */
#include "tools/kldesign/reformat.h"

#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "main/storage/form_definition.h"
#include "main/storage/form_records.h"
#include "platform/bytes.h"
#include "platform/code_page.h"
#include "tools/kldesign/records_section.h"
#include "tools/kldesign/stored_records.h"
#include "tools/kldesign/value_conversion.h"

namespace kl::design {

namespace {

constexpr int kBlanksListed = 50;  // values left blank that are listed one by one, per field

std::string key(std::string_view text) { return upperCase(trim(text)); }

std::string values(int64_t n) { return std::to_string(n) + (n == 1 ? " value" : " values"); }

// Fields are compared place by place and their names are ignored; needsReformat looks at the names
// afterwards.
bool sameLayout(const DefinitionFile& a, const DefinitionFile& b) {
  if (a.recordLength != b.recordLength || a.fields.size() != b.fields.size()) return false;
  for (size_t i = 0; i < a.fields.size(); ++i) {
    if (a.fields[i].length != b.fields[i].length || key(a.fields[i].typeName) != key(b.fields[i].typeName)) {
      return false;
    }
  }
  return true;
}

// What became of one field's values.
struct FieldTally {
  int64_t cut = 0, rounded = 0, blank = 0;
};

// Writes messages at once and keeps one tally per new field name, which summarise reads at the
// end. The stream is held by reference and must outlive the object.
class Notes {
 public:
  Notes(std::ostream& out, std::string base) : out_(out), base_(std::move(base)) {}

  void say(const std::string& text) { out_ << "kldesign: " << base_ << ": " << toUtf8(text) << "\n"; }

  void carried(const ConvertedValue& value, int32_t record, const FieldDefRecord& from, const FieldDefRecord& to,
               std::string_view old) {
    FieldTally& tally = tallies_[trimRight(to.name)];
    if (value.carried == Carried::Cut) ++tally.cut;
    if (value.carried == Carried::Rounded) ++tally.rounded;
    // The blank count goes up only when the value was left blank, because the left test ends the
    // condition otherwise. Blank number 50 is still listed; number 51 is only counted.
    if (value.carried != Carried::Blank || ++tally.blank > kBlanksListed) return;
    CellFormat format = cellFormatOf(to);
    std::string why = isNumberClass(format.type)
                          ? "is no " + std::string(typeName(format.type)) + " value"
                          : "is longer than the field's " + std::to_string(to.length) + " characters";
    say("record " + std::to_string(record) + ": " + trimRight(to.name) + ": \"" +
        cellText(old, cellFormatOf(from), false) + "\" " + why + "; left blank");
  }

  void summarise() {
    // With 53 blanks in a field, 50 have been listed already and this reports the other 3.
    for (const auto& [field, tally] : tallies_) {
      if (tally.cut) say(field + ": " + values(tally.cut) + " cut to fit the field");
      if (tally.rounded) say(field + ": " + values(tally.rounded) + " rounded to a whole number");
      if (tally.blank > kBlanksListed) say(field + ": " + values(tally.blank - kBlanksListed) + " more left blank");
    }
    out_.flush();
  }

 private:
  std::ostream& out_;
  std::string base_;
  std::map<std::string, FieldTally> tallies_;
};

}  // namespace

bool needsReformat(const DefinitionFile& old, const DefinitionFile& now) {
  if (!sameLayout(old, now)) return true;
  // The layouts match here, so only names can matter. Old A, B against new B, A finds B elsewhere
  // in the old form and needs a rewrite; old A, B against new A, C finds no old C, which counts as
  // a rename in place.
  for (size_t i = 0; i < now.fields.size(); ++i) {
    if (key(now.fields[i].name) == key(old.fields[i].name)) continue;
    for (const FieldDefRecord& f : old.fields)
      if (key(f.name) == key(now.fields[i].name)) return true;
  }
  return false;
}

int64_t reformatRecords(FileSystem& from, const DefinitionFile& old, FormStorage& to, const std::string& base,
                        const std::string& definitionFile, std::ostream& notesOut) {
  FormLoadResult loaded = FormDefinition::read(to.files, "", base, FormLoadSettings{}, definitionFile);
  if (!loaded.form) throw std::runtime_error("the form " + base + " cannot be loaded to reformat its records");
  FormDefinition& form = *loaded.form;
  std::vector<FieldDefRecord> now = readDefinitionFile(*to.files.open(definitionFile, OpenMode::Read)).fields;
  // The records are held in memory from here on, so the storage's data file can be removed below
  // even if it is the one just read.
  StoredData data = readStoredRecords(from, old.fields, old.recordLength, base + ".DAT");

  Notes notes(notesOut, base);
  notes.say("the record layout changed: " + std::to_string(data.records.size()) + " records are carried over");
  // Each new field's old field, by name.
  std::vector<std::optional<size_t>> source(now.size());
  for (size_t j = 0; j < now.size(); ++j) {
    // The search does not stop at the first match: if two old fields share the name, the later one
    // supplies the values.
    for (size_t i = 0; i < old.fields.size(); ++i)
      if (key(old.fields[i].name) == key(now[j].name)) source[j] = i;
    if (!source[j]) notes.say("the field " + trimRight(now[j].name) + " is new: it starts blank");
  }
  for (const FieldDefRecord& f : old.fields) {
    bool kept = false;
    for (const FieldDefRecord& n : now) kept = kept || key(n.name) == key(f.name);
    if (!kept) notes.say("the field " + trimRight(f.name) + " is no longer in the form: its values are dropped");
  }

  // Records are appended from an empty start, so that each one gets its old number again.
  to.files.removeIfExists(form.dataFile);
  NoIndexUpdates none;
  FormRecords records(to.files, form, none);
  records.setSequenceUpdates(false);
  for (const StoredRecord& stored : data.records) {
    Record record = blankRecord(form);
    // A field without an old counterpart is skipped and keeps what blankRecord gave it.
    for (size_t j = 0; j < now.size() && j < record.values.size(); ++j) {
      if (!source[j]) continue;
      const FieldDefRecord& was = old.fields[*source[j]];
      const std::string& value = stored.values[*source[j]];
      ConvertedValue converted = convertValue(value, cellFormatOf(was), cellFormatOf(now[j]));
      notes.carried(converted, stored.number, was, now[j], value);
      record.values[j] = converted.stored;
    }
    AppendedRecord appended = records.appendRecord(record);
    // A deleted record is appended first and deleted afterwards. Leaving it out would shift the
    // numbers of all records behind it.
    if (stored.status == kDeletedRecord) records.deleteRecord(appended.number);
  }
  records.close();
  notes.summarise();
  return static_cast<int64_t>(data.records.size());
}

}  // namespace kl::design
