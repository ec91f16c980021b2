/*
 * Writes a form, with its formulas, gotos and relationships, as one image file and reads it back.
 * The format has no tags: a block of fixed size comes first, then counted lists and lines ended by
 * CR LF, so writer and reader must go through the same items in the same order. The reader accepts
 * an image only if it is no older than the definition file, can be read through to the last item
 * it needs, and agrees with the definition's fields; otherwise it returns nothing. Sequence
 * counter and record count are taken from the definition and data files, not from the image.
 */
#include "main/storage/prepared_image.h"

#include <algorithm>

#include "main/storage/definition_file.h"
#include "main/storage/field_style.h"
#include "main/storage/form_files.h"
#include "main/storage/form_options.h"
#include "main/storage/sequence_counter.h"
#include "platform/bytes.h"
#include "platform/calendar.h"

namespace kl {

namespace {

constexpr size_t kStateSize = 222;
// Byte places within the state block, counted from 0; formState() writes by them and
// readPreparedImage() reads by them, so a change here makes existing images unreadable.
constexpr size_t kStatusAt = 12, kSecondHelpAt = 92, kCounterAt = 172, kUniqueAt = 180, kRelationsAt = 182,
                 kTitleAt = 190, kCountAt = 210, kLengthAt = 214;

class ImageWriter {
 public:
  void bytes(std::string_view b) { out += b; }
  void integer(int v) { out += integerBytes(v); }
  void longValue(int32_t v) { out += longBytes(v); }
  // The text must hold no CR LF of its own, because the reader ends a line at the first one it
  // meets.
  void line(std::string_view text) {
    out += text;
    out += "\r\n";
  }
  std::string out;
};

// Reading stops at the end of the bytes: a damaged image is no image.
struct Damaged {};

class ImageReader {
 public:
  explicit ImageReader(std::string bytes) : in_(std::move(bytes)) {}
  std::string bytes(size_t n) {
    // at_ never passes the end, so this subtraction cannot wrap around, while at_ + n could for a
    // huge n.
    if (n > in_.size() - at_) throw Damaged{};
    std::string b = in_.substr(at_, n);
    at_ += n;
    return b;
  }
  int integer() { return getInteger(bytes(2), 0); }
  int32_t longValue() { return getLong(bytes(4), 0); }
  std::string line() {
    size_t end = in_.find("\r\n", at_);
    if (end == std::string::npos) throw Damaged{};
    std::string text = in_.substr(at_, end - at_);
    at_ = end + 2;
    return text;
  }
  // A count no bigger than the bytes left could hold.
  int count(size_t smallestElement) {
    int c = integer();
    // Checked before anything is read or stored: with 100 bytes left and elements of at least 24
    // bytes, a count of 4 passes and 5 is damage.
    if (c < 0 || size_t(c) * smallestElement > in_.size() - at_) throw Damaged{};
    return c;
  }

 private:
  std::string in_;
  size_t at_ = 0;
};

std::string formState(const PreparedImage& image) {
  const FormDefinition& f = image.form;
  // Places that no putBytes() below fills stay zero.
  std::string block(kStateSize, '\0');
  putBytes(block, kStatusAt, padText(f.statusLine, 80));
  putBytes(block, kSecondHelpAt, std::string(80, ' '));
  putBytes(block, kCounterAt, doubleBytes(f.sequenceCounter));
  putBytes(block, kUniqueAt, integerBytes(f.uniqueField));
  // The relationships have no count in front of their list; the reader takes it from here.
  putBytes(block, kRelationsAt, integerBytes(static_cast<int>(image.relationships.size())));
  putBytes(block, kImageOptionsOffset, imageOptionOrder(f.options));
  putBytes(block, kTitleAt, padText(f.title, 20));
  putBytes(block, kCountAt, longBytes(f.recordCount));
  putBytes(block, kLengthAt, longBytes(f.recordLength));
  return block;
}

// Joins the choices without separators, each padded to the longest: Yes and No become "YesNo ",
// which splitChoices() cuts by dividing the length by the count.
std::string choiceTexts(const FieldDescriptor& field) {
  size_t width = 0;
  for (const std::string& item : field.choiceItems) width = std::max(width, item.size());
  std::string joined;
  for (const std::string& item : field.choiceItems) joined += padText(item, width);
  return joined;
}

std::vector<std::string> splitChoices(const std::string& joined, int count) {
  std::vector<std::string> items;
  if (count <= 0 || joined.empty()) return items;
  // The 6 characters of "YesNo " with a count of 2 give a width of 3, and trimming restores Yes
  // and No. A count larger than the text gives width 0 and no items.
  size_t width = joined.size() / size_t(count);
  for (int i = 0; i < count && width > 0; ++i) items.push_back(trimRight(joined.substr(size_t(i) * width, width)));
  return items;
}

std::string displayTemplate(const FieldDescriptor& field) {
  std::string t = trimRight(field.editMask);
  std::replace(t.begin(), t.end(), '?', ' ');
  return t;
}

// The same fields at the same places as the definition's: anything else is a form the
// designer changed since the image was written.
bool matchesDefinition(const PreparedImage& image, const FieldRecords& records) {
  const FieldTable& fields = image.form.fields;
  // The counts must agree before the loop, which uses the image's field numbers to index the
  // definition's records.
  if (image.form.recordLength != records.recordLength || fields.fieldCount() != int(records.fields.size()))
    return false;
  // Offsets are added up afresh from the definition's lengths, starting after the 3 bytes that
  // begin a record, so a changed length also shows in the fields that follow.
  int32_t offset = 3;
  for (int i = 1; i <= fields.fieldCount(); ++i) {
    const FieldDefRecord& r = records.fields[size_t(i - 1)];
    const FieldDescriptor& d = fields[i];
    if (d.offset != offset || d.length != r.length || d.name != upperCase(trimRight(r.name)) ||
        d.typeName != upperCase(trimRight(r.typeName)) || d.displayWidth != r.displayWidth ||
        d.screenColumn != r.column)
      return false;
    offset += r.length;
  }
  return true;
}

}  // namespace

void writePreparedImage(FileSystem& files, const PreparedImage& image) {
  const FormDefinition& f = image.form;
  ImageWriter w;
  w.bytes(formState(image));
  for (int p = 0; p < 4; ++p)
    for (int r = 0; r < kPageRows; ++r) {
      const std::string& page = f.pages[size_t(p)];
      // A row the page text does not fully reach is written as an empty line, so the number of
      // lines stays fixed and the reader needs no count.
      w.line(trimRight(page.size() >= size_t(r + 1) * 80 ? page.substr(size_t(r) * 80, 80) : ""));
    }
  const int n = f.fields.fieldCount();
  w.integer(n);
  for (int i = 1; i <= n; ++i) {
    const FieldDescriptor& d = f.fields[i];
    w.bytes(d.toBytes());
    w.line(displayTemplate(d));
    // Not trimmed, unlike the help text: the trailing blanks of the last choice are part of the
    // length that splitChoices() divides.
    w.line(choiceTexts(d));
    w.line(d.name);
    w.line(trimRight(size_t(i) <= image.helpTexts.size() ? image.helpTexts[size_t(i - 1)] : ""));
  }
  w.integer(static_cast<int>(image.formulas.size()));
  for (const ImageFormula& formula : image.formulas) {
    w.line(formula.text);
    w.line(formula.reads);
    w.integer(formula.owner);
  }
  w.integer(static_cast<int>(image.gotos.size()));
  for (const ImageGoto& g : image.gotos) {
    w.bytes(padText(g.name, 20));
    w.integer(g.source);
    w.integer(g.target);
  }
  // Two lists of field numbers, each behind its own count; the reader fills them in this same
  // order.
  for (const std::vector<int>* list : {&image.loadTimeFields, &image.saveTimeFields}) {
    w.integer(static_cast<int>(list->size()));
    for (int field : *list) w.integer(field);
  }
  for (const std::vector<std::string>* lines : {&f.userEntryFormulas, &f.mandatoryFormulas, &f.mandatoryMessages}) {
    w.integer(static_cast<int>(lines->size()));
    for (const std::string& line : *lines) w.line(line);
  }
  w.integer(static_cast<int>(f.colourMarks.size()));
  for (const ColourMark& mark : f.colourMarks) w.bytes(mark.toBytes());
  for (const ImageRelationship& r : image.relationships) {
    w.integer(r.ownerKeyField);
    w.integer(r.keyLength);
    w.longValue(r.recordLength);
    w.longValue(r.keyOffset);
    // These three zeros take 2, 4 and 2 bytes, the 8 bytes the reader skips.
    w.integer(0);
    w.longValue(0);
    w.integer(0);
    w.line(std::string(1, r.keyClass));
    w.line(r.secondaryBase);
    w.line(r.lookedUpFields);
    w.line(r.name);
    w.line(r.keyIndex);
    w.line("");
  }
  w.line(image.disableText);
  w.integer(image.autoDialField);
  w.integer(image.startField);
  w.integer(image.cursorField);
  // The reader stops before this value and takes the counter from the definition file instead.
  w.bytes(doubleBytes(f.sequenceCounter));
  files.writeWholeFile(preparedImageFileName(f.directory, f.base), w.out);
}

std::optional<PreparedImage> readPreparedImage(FileSystem& files, std::string_view base, ImagePurpose purpose,
                                               const FormLoadSettings& settings) {
  std::string name = preparedImageFileName("", base);
  std::string definition = definitionFileName("", base);
  std::optional<DirectoryEntry> image = files.stat(name), def = files.stat(definition);
  if (!image || image->size == 0 || !def) return std::nullopt;
  // Compared in whole seconds, and equal seconds pass: an image of 10.2 s beside a definition of
  // 10.9 s still counts as current.
  if (millisecondsFromLocal(image->modified) / 1000 < millisecondsFromLocal(def->modified) / 1000) return std::nullopt;
  std::optional<FieldRecords> records = FormDefinition::readFieldRecords(files, "", base);
  if (!records) return std::nullopt;
  // Only Damaged is turned into "no image" here; an error from the file system goes on to the
  // caller.
  try {
    ImageReader r(files.readWholeFile(name));
    PreparedImage p;
    FormDefinition& f = p.form;
    f.base = base;
    f.dataFile = dataFileName("", base);
    std::string state = r.bytes(kStateSize);
    f.statusLine = state.substr(kStatusAt, 80);
    // A status line of nothing but blanks counts as none.
    f.hasStatusLine = !trim(f.statusLine).empty();
    f.uniqueField = getInteger(state, kUniqueAt);
    // Checked for a negative value just before its loop; a count that is too large runs into the
    // end of the bytes there and throws Damaged.
    int relationships = getInteger(state, kRelationsAt);
    f.options = definitionOptionOrder(state.substr(kImageOptionsOffset, 4));
    f.title = state.substr(kTitleAt, 20);
    f.recordLength = getLong(state, kLengthAt);
    // Each row is padded back to 80 characters, so that row r of a page starts at r * 80 again, as
    // the writer expects.
    for (int page = 0; page < 4; ++page)
      for (int row = 0; row < kPageRows; ++row) f.pages[size_t(page)] += padText(r.line(), 80);
    int n = r.count(FieldDescriptor::kSize);
    for (int i = 1; i <= n; ++i) {
      FieldDescriptor d = FieldDescriptor::fromBytes(r.bytes(FieldDescriptor::kSize));
      r.line();  // the display template: the edit mask says the same
      std::string choices = r.line();
      d.name = r.line();
      d.choiceItems = splitChoices(choices, d.choiceCount);
      // The colour, the unique mark and the index file name are worked out anew from the current
      // settings, the form's unique field and the field's number.
      d.styleColour = static_cast<int16_t>(styleColourFor(d.styleCode, settings.colours));
      d.unique = i == f.uniqueField;
      if (d.isIndexed()) d.indexFile = indexFileName(base, i);
      p.helpTexts.push_back(r.line());
      f.fields.addField(std::move(d));
    }
    // System entries come after the form's own fields, and the purpose decides which ones are
    // added.
    if (purpose == ImagePurpose::EntryScreen) {
      f.fields.addRecordSystemEntries();
    } else {
      f.fields.addSystemEntry("CUR_FLD");
      f.fields.addSystemEntry("FUN_KEY");
    }
    // The smallest formula takes 6 bytes: two empty lines of 2 bytes each and a 2-byte owner.
    int formulas = r.count(6);
    for (int i = 0; i < formulas; ++i) {
      ImageFormula formula;
      formula.text = r.line();
      formula.reads = r.line();
      formula.owner = r.integer();
      p.formulas.push_back(std::move(formula));
    }
    // A goto takes exactly 24 bytes: a name of 20 and two integers.
    int gotos = r.count(24);
    for (int i = 0; i < gotos; ++i) {
      ImageGoto g;
      g.name = trimRight(r.bytes(20));
      g.source = r.integer();
      g.target = r.integer();
      p.gotos.push_back(std::move(g));
    }
    for (std::vector<int>* list : {&p.loadTimeFields, &p.saveTimeFields}) {
      int c = r.count(2);
      for (int i = 0; i < c; ++i) list->push_back(r.integer());
    }
    for (std::vector<std::string>* lines : {&f.userEntryFormulas, &f.mandatoryFormulas, &f.mandatoryMessages}) {
      // An empty line still takes the 2 bytes of its CR LF.
      int c = r.count(2);
      for (int i = 0; i < c; ++i) lines->push_back(r.line());
    }
    int marks = r.count(ColourMark::kSize);
    for (int i = 0; i < marks; ++i) f.colourMarks.push_back(ColourMark::fromBytes(r.bytes(ColourMark::kSize)));
    // Runs once all marks are loaded, with the colours of the current settings.
    applyColourKinds(f.colourMarks, settings.colours);
    if (relationships < 0) throw Damaged{};
    for (int i = 0; i < relationships; ++i) {
      ImageRelationship rel;
      rel.ownerKeyField = r.integer();
      rel.keyLength = r.integer();
      rel.recordLength = r.longValue();
      rel.keyOffset = r.longValue();
      r.bytes(8);  // the first looked-up field: the packed list says it again
      std::string keyClass = r.line();
      // An empty line would have no first character to take, so the class falls back to T.
      rel.keyClass = keyClass.empty() ? 'T' : keyClass[0];
      rel.secondaryBase = r.line();
      rel.lookedUpFields = r.line();
      rel.name = r.line();
      rel.keyIndex = r.line();
      r.line();
      p.relationships.push_back(std::move(rel));
    }
    p.disableText = r.line();
    p.autoDialField = r.integer();
    p.startField = r.integer();
    p.cursorField = r.integer();
    f.sequenceCounter = sequenceCounterOf(*files.open(definition, OpenMode::Read));
    // The formulas less the mandatory ones: 7 formulas with 2 mandatory leave 5. A negative result
    // means the lists contradict each other, and the image is turned down.
    p.derivedCount = static_cast<int>(p.formulas.size()) - static_cast<int>(f.mandatoryFormulas.size());
    if (p.derivedCount < 0 || !matchesDefinition(p, *records)) return std::nullopt;
    uint64_t dataSize = files.fileSize(f.dataFile).value_or(0);
    // Whole records only: 1050 bytes at a length of 100 give 10. The test keeps a length of zero
    // out of the division.
    f.recordCount = f.recordLength > 0 ? static_cast<int32_t>(dataSize / uint64_t(f.recordLength)) : 0;
    return p;
  } catch (const Damaged&) {
    // The partly filled image goes with the try block, so the caller gets a complete one or
    // nothing.
    return std::nullopt;
  }
}

}  // namespace kl
