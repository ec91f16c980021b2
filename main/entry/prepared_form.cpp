/*
 * Turns a form definition into the data a screen runs on, and stores the result as an image so
 * that a later opening can skip the work. prepareForm tries the image first and rebuilds the form
 * with formOfImage; otherwise it loads the definition, runs prepareDefinition, shows what went
 * wrong and writes a new image through imageOf. imageOf and formOfImage mirror each other: a
 * member added to only one of them is lost or left at its default after the next opening. Field
 * numbers count from 1 and the vectors from 0, so a field number of 0 can stand for none.
 */
#include "main/entry/prepared_form.h"

#include <cstdlib>

#include "main/console/boxes.h"
#include "main/console/centred_text.h"
#include "main/console/system_state.h"
#include "main/entry/entry_texts.h"
#include "main/formula/function_names.h"
#include "main/formula/message_line.h"
#include "main/formula/translate.h"
#include "main/shell/form_load_screen.h"
#include "main/storage/form_storage.h"
#include "main/storage/prepared_image.h"
#include "platform/bytes.h"
#include "platform/run_time_error.h"

namespace kl {

int PreparedForm::gotoTarget(int field) const {
  // The first entry of a field wins; 0 cannot be mistaken for a target, since prepareDefinition
  // keeps only targets from 1 up.
  for (const GotoEntry& entry : gotos)
    if (entry.source == field) return entry.target;
  return 0;
}

const std::string& PreparedForm::helpText(int field) const {
  // Static, because the method returns a reference that must outlive the call.
  static const std::string none;
  // Zero needs its own test: as a size_t it is not greater than the size, and would read before
  // the first element.
  if (field < 1 || static_cast<size_t>(field) > helpTexts.size()) return none;
  return helpTexts[static_cast<size_t>(field) - 1];
}

bool PreparedForm::hasEnterableField() const {
  for (int f = 1; f <= form.fields.fieldCount(); ++f)
    if (form.fields[f].enterable) return true;
  return false;
}

PreparedForm prepareDefinition(SystemState& state, FormStorage& storage, FormDefinition form,
                               LookupProblems* problems) {
  PreparedForm p;
  p.form = std::move(form);
  // Taken only after the move above, so it refers to the table that p now owns.
  const FieldTable& fields = p.form.fields;
  const int n = fields.fieldCount();
  std::vector<int> current;
  for (int f = 1; f <= n; ++f) {
    const FieldDescriptor& field = fields[f];
    // derivationLine counts from 1: with 3 lines, 3 reads element 2, while 0 or 4 gives an empty
    // control line.
    std::string line =
        field.derivationLine > 0 && static_cast<size_t>(field.derivationLine) <= p.form.derivationLines.size()
            ? p.form.derivationLines[static_cast<size_t>(field.derivationLine) - 1]
            : "";
    FieldControls c = parseControlLine(line);
    // Pushed even when empty, so that field f stays at position f - 1 for helpText.
    p.helpTexts.push_back(c.helpText);
    // The target stays 0 here and is looked up by name after the loop.
    if (!c.gotoName.empty()) p.gotos.push_back({c.gotoName, f, 0});
    // If several fields ask to be the start, the last one wins; the same holds for auto-dial
    // below.
    if (c.startHere) p.startField = f;
    if (c.autoDial) p.autoDialField = f;
    if (c.current) {
      p.loadTimeFields.push_back(f);
      current.push_back(f);
    }
    if (c.retest) p.saveTimeFields.push_back(f);
    if (!c.formula.empty()) p.derived.push_back({f, c.formula, ""});
  }
  // Targets that are not fields of the form are dropped.
  std::vector<GotoEntry> gotos;
  for (GotoEntry& entry : p.gotos) {
    int target = fields.find(entry.name);
    if (target >= 1 && target <= n) gotos.push_back({entry.name, entry.source, target});
  }
  p.gotos = std::move(gotos);

  FormulaCharacterSets characters = formulaCharacterSets(state.startupTexts);
  std::vector<DerivedFormula> mandatory;
  for (const std::string& text : p.form.mandatoryFormulas) mandatory.push_back({0, text, ""});
  // Look-ups come before the reads lists and the translation, because the search for calls further
  // down needs the numbered Lookup text as it stands before translation. Both kinds of formula
  // share p.lookups.
  LookupProblems found = resolveLookups(storage, p.form.title, fields, p.derived, p.lookups);
  resolveLookups(storage, p.form.title, fields, mandatory, p.lookups);
  buildReadsLists(p.derived, fields, current, characters);
  // The key fields of look-ups join the reads lists (after the lists were built).
  for (DerivedFormula& formula : p.derived)
    for (const LookupRelationship& row : p.lookups) {
      // The number is the row's position counted from 1, so the third row is sought as
      // "Lookup(3,". The comma keeps row 1 from matching a call of row 12.
      std::string call = "Lookup(" + std::to_string(&row - p.lookups.data() + 1) + ",";
      if (row.keyField && formula.text.find(call) != std::string::npos) addRead(formula, row.keyField);
    }
  OrderedFieldNames names = orderFieldNames(fields);
  std::vector<std::string> functions = state.functionNames.empty() ? builtInFunctionNames() : state.functionNames;
  translateDerivedFormulas(p.derived, {names, functions, characters});
  translateDerivedFormulas(mandatory, {names, functions, characters});
  // The order must be kept, because a field names its mandatory formula by position in this list.
  for (DerivedFormula& m : mandatory) p.mandatoryFormulas.push_back(std::move(m.text));
  if (problems) *problems = std::move(found);
  return p;
}

namespace {

// Returns only after a key, so the user can read the file name before the opening is given up.
void reportMissingDefinition(SystemState& state, const std::string& file) {
  EntryTexts texts(state);
  std::string text = texts.line(4) + "\"" + file + "\"" + texts.line(5);
  Console& console = state.console;
  console.writeAt(7, centredColumn(text.size()), text, state.colours.defaultText);
  console.beep();
  console.waitForKey();
}

void reportNoEnterableField(SystemState& state) {
  EntryTexts texts(state);
  Console& console = state.console;
  // The saved area is wider than the box by two columns on each side and one row below; the
  // restore must name the same top left corner.
  std::string saved = console.saveRectangle(9, 18, 12, 62);
  console.beep();
  messageBox(state, 9, 20, 11, 60, state.colours.overlaidWindow);
  // The box is 41 columns wide, so 37 characters leave two columns free on each side.
  std::string text = texts.line(6).substr(0, 37);
  console.writeAt(10, centredColumn(text.size()), text, state.colours.overlaidWindow);
  console.delay(2000);
  console.restoreRectangle(9, 18, saved);
}

// The looked-up fields of a relationship on one line of the image.
std::string packFields(const std::vector<LookedUpField>& fields) {
  // Each field gives five parts, and every part ends in a tab, the last one too; unpackFields
  // relies on both. A name that held a tab would shift all parts after it.
  std::string packed;
  for (const LookedUpField& f : fields)
    packed += f.name + "\t" + std::to_string(f.number) + "\t" + std::to_string(f.offset) + "\t" +
              std::to_string(f.length) + "\t" + f.keyClass + "\t";
  return packed;
}

std::vector<LookedUpField> unpackFields(const std::string& packed) {
  std::vector<std::string> parts;
  size_t from = 0;
  // A tab ends a part rather than separating two, so text after the last tab is dropped.
  for (size_t tab = packed.find('\t'); tab != std::string::npos; from = tab + 1, tab = packed.find('\t', from))
    parts.push_back(packed.substr(from, tab - from));
  std::vector<LookedUpField> fields;
  // Only whole groups of five become fields: 11 parts give two fields and the last part is
  // ignored.
  for (size_t i = 0; i + 5 <= parts.size(); i += 5) {
    LookedUpField f;
    f.name = parts[i];
    f.number = std::atoi(parts[i + 1].c_str());
    f.offset = std::atoi(parts[i + 2].c_str());
    f.length = std::atoi(parts[i + 3].c_str());
    // An empty class part falls back to 'T', which also avoids reading the first character of an
    // empty string.
    f.keyClass = parts[i + 4].empty() ? 'T' : parts[i + 4][0];
    fields.push_back(std::move(f));
  }
  return fields;
}

PreparedImage imageOf(const PreparedForm& p) {
  PreparedImage image;
  image.form = p.form;
  image.helpTexts = p.helpTexts;
  for (const DerivedFormula& d : p.derived) image.formulas.push_back({d.text, d.reads, d.owner});
  // Marks where the derived formulas end in the common list: with 3 derived and 2 mandatory ones
  // it is 3, and formOfImage takes items 0 to 2 as derived.
  image.derivedCount = static_cast<int>(p.derived.size());
  for (size_t k = 0; k < p.mandatoryFormulas.size(); ++k) {
    int owner = 0;
    // The owner is the first field that uses formula k + 1, or 0 if no field does; formOfImage
    // does not read it back for mandatory formulas.
    for (int f = 1; f <= p.form.fields.fieldCount() && !owner; ++f)
      if (p.form.fields[f].mandatoryFormula == static_cast<int>(k + 1)) owner = f;
    image.formulas.push_back({p.mandatoryFormulas[k], "", owner});
  }
  for (const GotoEntry& g : p.gotos) image.gotos.push_back({g.name, g.source, g.target});
  image.loadTimeFields = p.loadTimeFields;
  image.saveTimeFields = p.saveTimeFields;
  for (const LookupRelationship& r : p.lookups)
    image.relationships.push_back({r.keyField, r.keyLength, r.recordLength, r.keyOffset, r.keyClass, r.name,
                                   r.secondaryBase, packFields(r.fields), r.keyIndex});
  image.disableText = p.disableText;
  image.autoDialField = p.autoDialField;
  image.startField = p.startField;
  return image;
}

// Takes the image by value so that its texts and lists can be moved out instead of copied.
PreparedForm formOfImage(FileSystem& files, PreparedImage image) {
  PreparedForm p;
  p.form = std::move(image.form);
  p.helpTexts = std::move(image.helpTexts);
  for (size_t k = 0; k < image.formulas.size(); ++k) {
    ImageFormula& f = image.formulas[k];
    if (static_cast<int>(k) < image.derivedCount)
      p.derived.push_back({f.owner, std::move(f.text), std::move(f.reads)});
    else
      p.mandatoryFormulas.push_back(std::move(f.text));
  }
  for (const ImageGoto& g : image.gotos) p.gotos.push_back({g.name, g.source, g.target});
  p.loadTimeFields = std::move(image.loadTimeFields);
  p.saveTimeFields = std::move(image.saveTimeFields);
  for (const ImageRelationship& r : image.relationships) {
    LookupRelationship row;
    row.name = r.name;
    row.keyField = r.ownerKeyField;
    row.secondaryBase = r.secondaryBase;
    row.recordLength = r.recordLength;
    row.keyOffset = r.keyOffset;
    row.keyLength = r.keyLength;
    row.keyClass = r.keyClass;
    row.keyIndex = r.keyIndex;
    row.fields = unpackFields(r.lookedUpFields);
    // The layout of the secondary form is not in the image, so it is fetched through the files at
    // each opening; without a base there is none.
    if (!row.secondaryBase.empty()) row.secondary = secondaryLayout(files, row.secondaryBase);
    p.lookups.push_back(std::move(row));
  }
  p.disableText = std::move(image.disableText);
  p.autoDialField = image.autoDialField;
  p.startField = image.startField;
  return p;
}

}  // namespace

std::optional<PreparedForm> prepareForm(SystemState& state, FormStorage& storage, const std::string& base,
                                        ImagePurpose purpose) {
  std::string definition = base + ".DEF";
  // Tested before the image, so an image alone does not open a form whose definition is gone.
  if (!state.files.fileSize(definition)) {
    reportMissingDefinition(state, definition);
    return std::nullopt;
  }
  // This way skips the look-up messages and the test for an enterable field; the code below writes
  // an image only after that test has passed.
  if (std::optional<PreparedImage> image = readPreparedImage(state.files, base, purpose, formLoadSettings(state)))
    return formOfImage(state.files, std::move(*image));
  std::optional<FormDefinition> form = loadForm(state, "", base);
  if (!form) return std::nullopt;
  if (purpose == ImagePurpose::InputScreen) {
    // Its formulas are translated against the entries the input screen has.
    form->fields.cutBack(form->fields.fieldCount());
    // Must be in place before prepareDefinition, which collects the field names for translating
    // the formulas.
    form->fields.addSystemEntry("CUR_FLD");
    form->fields.addSystemEntry("FUN_KEY");
  }
  LookupProblems problems;
  PreparedForm prepared = prepareDefinition(state, storage, std::move(*form), &problems);
  EntryTexts texts(state);
  ScreenMessageLine line(state);
  for (const std::string& name : problems.lostSecondaryForms)
    line.show({{true, texts.line(43) + "\"" + name + "\"" + texts.line(38), 4000}});
  // Stands before the write, so that a form refused here leaves no new image behind.
  if (!prepared.hasEnterableField()) {
    reportNoEnterableField(state);
    return std::nullopt;
  }
  try {
    // imageOf copies from prepared, which therefore stays whole for the return below.
    writePreparedImage(state.files, imageOf(prepared));
  } catch (const RunTimeError&) {
    // Without an image the next opening prepares the form again.
  }
  return prepared;
}

}  // namespace kl
