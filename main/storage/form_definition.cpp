/*
 * Loads a form from its definition file into a field table and the lists that go with it. The
 * loader parses the file, cuts the screen into pages, gathers the four line blocks, then describes
 * the fields in order while adding up their offsets and attaching line positions and choice items.
 * The system entries go in last. A missing definition or choice list ends the load without a form;
 * a damaged definition still gives one, with failure left at None, so callers must test damaged as
 * well.
 */
#include "main/storage/form_definition.h"

#include "main/storage/choice_list_file.h"
#include "main/storage/field_style.h"
#include "main/storage/form_files.h"
#include "main/storage/sequence_counter.h"
#include "platform/bytes.h"

namespace kl {

namespace {

bool isYes(std::string_view text) { return upperCase(trim(text)) == "YES"; }

std::string definitionFileOf(std::string_view directory, std::string_view base, std::string_view definitionName) {
  return definitionName.empty() ? definitionFileName(directory, base)
                                : std::string(directory) + std::string(definitionName);
}

// The numeric conversion of a short text of digits: leading blanks, a sign, digits;
// anything else ends the number, and no digits give 0.
int16_t numberOf(std::string_view text) {
  std::string t = trimLeft(text);
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  int value = 0;
  // Stopping at 10000 keeps the int from overflowing: "123456" ends as 12345.
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9' && value < 10000; ++i) value = value * 10 + (t[i] - '0');
  return static_cast<int16_t>(negative ? -value : value);
}

char mandatorySettingOf(std::string_view mandatory, std::string_view formulaValue) {
  if (isYes(mandatory)) return kAlwaysMandatory;
  std::string byFormula = upperCase(trim(formulaValue));
  // Without the empty test, a blank setting would match every blank mandatory text and make those
  // fields mandatory by formula.
  if (!byFormula.empty() && upperCase(trim(mandatory)) == byFormula) return kMandatoryByFormula;
  return kNotMandatory;
}

std::array<std::string, 4> pageImages(const std::array<std::string, kScreenLines>& lines) {
  std::array<std::string, 4> pages;
  for (int p = 0; p < 4; ++p) {
    pages[p].reserve(kPageRows * 80);
    // Each row is padded to exactly 80, so row r of a page starts at r * 80; the second page
    // begins with line index 22.
    for (int r = 0; r < kPageRows; ++r) pages[p] += padText(lines[p * kPageRows + r], 80);
  }
  return pages;
}

// Keeps the non-empty lines of one block and returns the position of each field's line.
std::vector<int16_t> collectLines(const std::vector<std::string>& block, std::vector<std::string>& list) {
  std::vector<int16_t> positions;
  positions.reserve(block.size());
  // Lines "A", "", "B" give positions 1, 0, 2 and a list of two. One position is kept per input
  // line, empty ones included, because read looks them up by field index.
  for (const std::string& line : block) {
    std::string text = trimRight(line);
    if (text.empty()) {
      positions.push_back(0);
    } else {
      list.push_back(std::move(text));
      positions.push_back(static_cast<int16_t>(list.size()));
    }
  }
  return positions;
}

}  // namespace

std::string FormDefinition::definitionFile() const { return definitionFileOf(directory, base, definitionName); }
std::string FormDefinition::preparedImageFile() const { return preparedImageFileName(directory, base); }

FieldDescriptor describeField(const FieldDefRecord& r, int number, int32_t offset, std::string_view base,
                              const FormLoadSettings& settings) {
  FieldDescriptor f;
  f.name = upperCase(trimRight(r.name));
  f.typeName = upperCase(trimRight(r.typeName));
  f.keyClass = keyClassOf(f.typeName);
  std::string entryFlag = upperCase(r.entryFlag);
  // entryCode keeps the flag's first letter whatever it is, while enterable needs the whole word
  // YES.
  f.entryCode = entryFlag.empty() ? ' ' : entryFlag[0];
  f.enterable = isYes(r.entryFlag) ? 1 : 0;
  f.editMask = padText(r.editMask, 20);
  if (f.typeName == "DATE" && settings.dashDateSeparator) f.editMask = padText("?\?-?\?-??", 20);
  f.decimals = numberOf(r.decimals);
  f.mandatorySetting = mandatorySettingOf(r.mandatory, settings.formulaMandatory);
  f.unique = isYes(r.unique);
  f.state = 1;
  f.offset = offset;
  // Pages count from 1 and hold 22 rows, shown on screen rows 3 to 24: row 22 is page 1, screen
  // row 24, and row 23 is page 2, screen row 3.
  f.page = static_cast<int16_t>((r.row + 21) / kPageRows);
  int rowInPage = r.row % kPageRows;
  f.screenRow = static_cast<int16_t>((rowInPage == 0 ? kPageRows : rowInPage) + 2);
  f.screenColumn = r.column;
  f.displayWidth = r.displayWidth;
  f.length = r.length;
  f.extraLines = f.typeName == "TEXT BLOCK" ? r.extraLines : 0;
  f.indexed = isYes(r.indexed) ? 'Y' : 'N';
  // The number is the field's place in the form, so moving a field changes its index file's name.
  if (f.isIndexed()) f.indexFile = indexFileName(base, number);
  f.styleCode = r.displayStyle.empty() ? ' ' : r.displayStyle[0];
  f.styleColour = static_cast<int16_t>(styleColourFor(f.styleCode, settings.colours));
  f.hiddenDisplay = hiddenDisplayFor(f.styleCode);
  f.choiceFile = trimRight(r.choiceFile);
  return f;
}

FormLoadResult FormDefinition::read(FileSystem& files, std::string_view directory, std::string_view base,
                                    const FormLoadSettings& settings, std::string_view definitionName) {
  FormLoadResult result;
  std::string defName = definitionFileOf(directory, base, definitionName);
  if (!files.fileSize(defName)) {
    result.failure = FormLoadResult::Failure::MissingDefinition;
    return result;
  }
  auto file = files.open(defName, OpenMode::Read);
  DefinitionFile def = readDefinitionFile(*file);

  FormDefinition form;
  form.directory = directory;
  form.base = base;
  form.definitionName = definitionName;
  form.dataFile = dataFileName(directory, base);
  form.pages = pageImages(def.screenLines);
  form.hasStatusLine = def.hasStatusLine;
  if (def.hasStatusLine) form.statusLine = padText(def.statusLine, 80);

  std::array<std::vector<int16_t>, 4> positions = {
      collectLines(def.lineBlocks[0], form.derivationLines), collectLines(def.lineBlocks[1], form.userEntryFormulas),
      collectLines(def.lineBlocks[2], form.mandatoryFormulas), collectLines(def.lineBlocks[3], form.mandatoryMessages)};

  // Offsets run on from 3: lengths 10 and 8 put fields at 3 and 13 and end at 21, the least
  // recordLength accepted below.
  int32_t offset = 3;
  bool negativeLength = false;
  for (size_t i = 0; i < def.fields.size(); ++i) {
    int number = static_cast<int>(i + 1);
    FieldDescriptor f = describeField(def.fields[i], number, offset, base, settings);
    offset += f.length;
    // Remembered separately, since a negative length lowers the sum and could hide a record length
    // that is too small.
    negativeLength = negativeLength || f.length < 0;
    f.derivationLine = positions[0][i];
    f.userEntryFormula = positions[1][i];
    f.mandatoryFormula = positions[2][i];
    f.mandatoryMessage = positions[3][i];
    if (f.typeName == "CHOICE") {
      auto list = readChoiceList(files, std::string(directory) + f.choiceFile);
      if (!list) {
        result.failure = FormLoadResult::Failure::MissingChoiceList;
        result.field = f.name;
        return result;
      }
      f.choiceCount = static_cast<int16_t>(list->items.size());
      f.choiceItems = std::move(list->items);
    }
    if (f.unique) form.uniqueField = number;
    form.fields.addField(std::move(f));
  }

  form.colourMarks = std::move(def.colourMarks);
  applyColourKinds(form.colourMarks, settings.colours);
  form.recordLength = def.recordLength;
  result.damaged = !def.complete || negativeLength || form.recordLength < offset;
  form.title = def.title;
  form.options = def.options;
  // Read through the open definition file, so the file is released only after this.
  form.sequenceCounter = sequenceCounterOf(*file);
  file.reset();

  uint64_t dataSize = files.fileSize(form.dataFile).value_or(0);
  // The division drops a partial last record: 1050 bytes at 100 each give 10. A missing data file
  // counts as 0 bytes, and the test prevents division by zero.
  form.recordCount = form.recordLength > 0 ? static_cast<int32_t>(dataSize / uint64_t(form.recordLength)) : 0;
  form.fields.addRecordSystemEntries();
  result.form = std::move(form);
  return result;
}

// Opens no choice lists or data file, so it works where read would stop at a missing list.
std::optional<FieldRecords> FormDefinition::readFieldRecords(FileSystem& files, std::string_view directory,
                                                             std::string_view base, std::string_view definitionName) {
  std::string defName = definitionFileOf(directory, base, definitionName);
  if (!files.fileSize(defName)) return std::nullopt;
  auto file = files.open(defName, OpenMode::Read);
  DefinitionFile def = readDefinitionFile(*file);
  return FieldRecords{std::move(def.fields), def.recordLength};
}

}  // namespace kl
