/*
 * Writes stored forms, procedures and choice lists back as source text that a build can read.
 * Where words cannot reproduce a form field's record, raw lines are added after composing the
 * field from its words and comparing. Form and procedure layouts are drawn with placeholders; what
 * cannot be drawn gets an at line instead. Each finished text is built again in memory and
 * compared with the encoded original, and a comment on top reports a difference or an error. The
 * order matters: labels and placements are settled before the blocks that refer to them are
 * written.
 */
#include "tools/kldesign/source_writer.h"

#include <map>
#include <set>

#include "platform/bytes.h"
#include "platform/code_page.h"
#include "tools/kldesign/choice_source.h"
#include "tools/kldesign/colour_names.h"
#include "tools/kldesign/drawing.h"
#include "tools/kldesign/field_block.h"
#include "tools/kldesign/procedure_source.h"
#include "tools/kldesign/record_cells.h"

namespace kl::design {

namespace {

// Blanks at either end, or an empty text, would not be visible in a source line, and SourceFile
// trims line ends. Quotes preserve them.
std::string quotedIfSpaced(const std::string& text) {
  bool spaced = text.empty() || text.front() == ' ' || text.back() == ' ';
  return spaced ? "\"" + text + "\"" : text;
}

FieldPlace placeOf(const FieldDefRecord& r) {
  FieldPlace p;
  p.page = (r.row + 21) / 22;
  p.line = r.row - (p.page - 1) * kPageRows;
  p.column = r.column;
  p.width = r.displayWidth;
  // extraLines counts the lines below the first; fields of other types are taken as one line high.
  p.lines = fieldTypeNamed(r.typeName) == FieldType::TextBlock ? r.extraLines + 1 : 1;
  return p;
}

// The attribute lines that say the field in words; raws follow where words fall short.
std::vector<std::string> fieldWords(const DefinitionFile& d, size_t i, bool placed, const std::string& label) {
  const FieldDefRecord& r = d.fields[i];
  std::optional<FieldType> type = fieldTypeNamed(r.typeName);
  FieldType t = type.value_or(FieldType::Text);
  FieldPlace p = placeOf(r);
  std::vector<std::string> a;
  // An unknown type name is written as stored, while the attributes below are worked out as for
  // Text.
  if (!type) a.push_back("type " + trim(r.typeName));
  if (type && t != FieldType::Text) a.push_back(std::string("type ") + typeName(t));
  if (label != trim(r.name) && placed) a.push_back("label " + label);
  if (!placed) {
    a.push_back("at " + std::to_string(p.page) + " " + std::to_string(p.line) + " " + std::to_string(p.column) + " " +
                std::to_string(p.width));
    if (t == FieldType::TextBlock) a.push_back("lines " + std::to_string(p.lines));
  }
  // This is the length that needs no line of its own: a text block 40 wide and 3 lines high has
  // 120. Numbers get no length line at all, so a deviating one is left to the raw lines.
  int defaultLength = isNumberClass(t) ? kNumberLength : t == FieldType::TextBlock ? p.width * p.lines : p.width;
  if (r.length != defaultLength && !isNumberClass(t)) a.push_back("length " + std::to_string(r.length));
  std::string defaultDecimals = padText(t == FieldType::FixedPoint ? "2" : "", 2);
  std::string digits = trim(r.decimals);
  // Decimals are put in words only if the digits, padded again, give exactly the stored bytes.
  // Other spellings are left to the raw lines.
  if (r.decimals != defaultDecimals && !digits.empty() && padText(digits, 2) == r.decimals &&
      digits.find_first_not_of("0123456789") == std::string::npos) {
    a.push_back("decimals " + std::to_string(std::stoi(digits)));
  }
  std::string defaultMask = t == FieldType::Date ? kDateMask : t == FieldType::Time ? kTimeMask : "";
  bool masked = t == FieldType::FormattedText || t == FieldType::Date || t == FieldType::Time;
  if (masked && trimRight(r.editMask) != defaultMask) a.push_back("mask " + trimRight(r.editMask));
  if (t == FieldType::Choice) a.push_back("choices " + trim(r.choiceFile));
  bool unique = r.unique == "Yes";
  if (r.indexed == "Yes") a.push_back("indexed");
  if (unique) a.push_back("unique");
  if (r.mandatory == "Yes") a.push_back("mandatory");
  // The line blocks run parallel to the fields: block 0 holds the control line, 1 the entry
  // formula, 2 the condition for mandatory and 3 the message. The "If " flag writes the line even
  // when the condition is empty.
  if (!trim(d.lineBlocks[2][i]).empty() || r.mandatory == "If ") {
    a.push_back("mandatory when " + d.lineBlocks[2][i]);
  }
  if (!d.lineBlocks[3][i].empty()) a.push_back("message " + d.lineBlocks[3][i]);
  if (r.entryFlag == "No ") a.push_back("no entry");
  if (trimRight(r.displayStyle) != "Normal" && !trim(r.displayStyle).empty()) {
    a.push_back("style " + trim(r.displayStyle));
  }
  // The control line is split into words and then put together again in its stored spelling. Only
  // if that gives the same bytes are the words used; otherwise the whole line goes out after
  // "derive", so nothing in it is lost.
  std::optional<ControlParts> control = splitControlLine(d.lineBlocks[0][i]);
  std::vector<std::string> controls;
  if (control) {
    for (const auto& [word, operand] : control->words) {
      std::string upper = upperCase(word);
      // Each word has its own stored shape: goto is followed by its operand and NEXT, and a word
      // without an operand stands alone in capitals. help and disable keep their quotes even when
      // empty, as in HELP "".
      controls.push_back(word == "goto"                                           ? "GOTO " + operand + " NEXT"
                         : operand.empty() && word != "help" && word != "disable" ? upper
                                                                                  : upper + " \"" + operand + "\"");
    }
  }
  if (control && joinControlLine(controls, control->formula) == d.lineBlocks[0][i]) {
    for (const auto& [word, operand] : control->words) a.push_back(operand.empty() ? word : word + " " + operand);
    if (!control->formula.empty()) a.push_back("formula " + control->formula);
  } else {
    a.push_back("derive " + d.lineBlocks[0][i]);
  }
  if (!d.lineBlocks[1][i].empty()) a.push_back("entry formula " + d.lineBlocks[1][i]);
  return a;
}

// Composes the field from its lines as the build would, for comparing with the file.
ComposedField composeFromLines(const std::string& name, const std::vector<std::string>& lines, const FieldPlace& p,
                               int number) {
  std::string text = "field " + name + "\n";
  for (const std::string& l : lines) text += "  " + l + "\n";
  // The lines are code page 437 text, and fromText expects UTF-8, so they are converted on the way
  // in.
  SourceFile file = SourceFile::fromText("field", utf8Text(text));
  FieldBlock spec;
  spec.line = 1;
  spec.name = name;
  for (size_t k = 1; k < file.lines().size(); ++k) {
    if (!parseFieldAttribute(file, file.lines()[k], spec)) file.fail(file.lines()[k].number, "unknown attribute");
  }
  return composeField(file, spec, p, number);
}

// The raw lines that make the composed record equal to the stored one.
std::vector<std::string> rawLines(const FieldDefRecord& stored, const FieldDefRecord& composed) {
  std::vector<std::string> out;
  // Only the attributes in this list are compared. A difference outside it gets no raw line here
  // and can show only in the rebuild note of the whole form.
  for (const std::string& name : rawAttributeNames()) {
    std::string want = rawValueOf(stored, name);
    if (want != rawValueOf(composed, name)) out.push_back("raw " + name + " " + want);
  }
  return out;
}

// The words come first, then the raw lines that correct what the words compose to. If the words
// cannot be composed, they are returned without raw lines and problem says why.
std::vector<std::string> fieldLines(const DefinitionFile& d, size_t i, bool placed, const std::string& label,
                                    std::string& problem) {
  std::vector<std::string> lines = fieldWords(d, i, placed, label);
  const FieldDefRecord& r = d.fields[i];
  try {
    ComposedField c = composeFromLines(trim(r.name), lines, placeOf(r), static_cast<int>(i) + 1);
    for (const std::string& raw : rawLines(r, c.record)) lines.push_back(raw);
  } catch (const SourceError& e) {
    problem = e.what();
  }
  return lines;
}

// Neighbouring marks that differ only by one column are joined into a range: columns 5, 6 and 7
// become "5-7". Only marks next to each other in the list are joined, so their order is kept.
std::string marksText(const std::vector<ColourMark>& marks) {
  std::string out;
  for (size_t i = 0; i < marks.size();) {
    const ColourMark& m = marks[i];
    size_t j = i + 1;
    while (j < marks.size() && marks[j].page == m.page && marks[j].row == m.row && marks[j].attribute == m.attribute &&
           marks[j].kind == m.kind && marks[j].column == marks[j - 1].column + 1) {
      ++j;
    }
    std::string columns = std::to_string(m.column);
    if (j - i > 1) columns += "-" + std::to_string(marks[j - 1].column);
    out += "mark " + std::to_string(m.page) + " " + std::to_string(m.row - 2) + " " + columns + " " +
           colourText(m.attribute);
    if (m.kind != 0) out += " kind " + std::to_string(m.kind);
    out += "\n";
    i = j;
  }
  return out;
}

// This and the two functions below share one signature, so that rebuildNote can take any of them.
// The name "dump" appears only in error messages, where rebuildNote cuts it off.
std::string buildForm(const std::string& utf8) {
  FormSource form = parseFormSource(SourceFile::fromText("dump", utf8));
  return encodeDefinition(form.definition, form.sequence);
}

std::string buildProcedure(const std::string& utf8) {
  return procedureFileBytes(parseProcedureSource(SourceFile::fromText("dump", utf8)).file);
}

std::string buildChoices(const std::string& utf8) {
  return encodeChoiceList(parseChoiceSource(SourceFile::fromText("dump", utf8)).list);
}

}  // namespace

// Returns nothing when the text builds to the expected bytes, else one comment line for the top of
// the source. Only a SourceError becomes a note; other exceptions pass through.
std::string rebuildNote(const std::string& sourceText, const std::string& expected,
                        std::string (*build)(const std::string& utf8)) {
  try {
    std::string rebuilt = build(utf8Text(sourceText));
    if (rebuilt == expected) return "";
    size_t at = 0;
    while (at < rebuilt.size() && at < expected.size() && rebuilt[at] == expected[at]) ++at;
    // The position counts from 0. If one file is merely longer than the other, it is the length of
    // the shorter one.
    return "# kldesign: building this source gives a file that differs from byte " + std::to_string(at) +
           " on; the file holds something the source does not say\n";
  } catch (const SourceError& e) {
    // what() begins with "file:line: ", and the 3 covers the two colons and the blank. For
    // "dump:12: " that makes 4 + 2 + 3 = 9 characters to drop.
    return "# kldesign: this source cannot be built as it stands: line " + std::to_string(e.line()) + ": " +
           std::string(e.what()).substr(e.file().size() + std::to_string(e.line()).size() + 3) + "\n";
  }
}

std::string formSourceText(const DefinitionFile& d, double sequence, const FormHeader& header) {
  std::string out;
  out += (header.kind == FormKind::Input ? "input form " : "form ") + header.base + "\n";
  if (header.kind == FormKind::System) out += "definition " + header.definitionFile + "\n";
  out += "title    " + trim(d.title) + "\n";
  if (d.hasStatusLine) out += "status   " + trimRight(d.statusLine) + "\n";
  if (!d.hasStatusLine && d.layoutMarker != 0) {
    out += "# the layout marker is " + std::to_string(d.layoutMarker) + ": the form has no status line\n";
  }
  out += "options  " + quotedIfSpaced(d.options) + "\n";
  out += "sequence " + shortestNumber(sequence) + "\n";

  // Placeholders: the name when it fits, else the field number, else an at line.
  std::set<std::string> labels;
  // All field names are reserved before any label is chosen, so a field that falls back to its
  // number 7 cannot take the label of a field named 7.
  for (const FieldDefRecord& f : d.fields) labels.insert(upperCase(trim(f.name)));
  std::vector<std::string> labelOf(d.fields.size());
  std::vector<bool> placed(d.fields.size(), false);
  std::array<std::vector<PlaceholderStack>, kPages> stacks;
  std::array<std::vector<std::string>, kPages> occupied, pageLines;
  // pageLines keeps the screen text for the drawing. occupied starts as a copy and also records
  // the places taken by placeholders.
  for (int p = 0; p < kPages; ++p) {
    for (int l = 0; l < kPageRows; ++l) pageLines[p].push_back(trimRight(d.screenLines[p * kPageRows + l]));
    occupied[p] = pageLines[p];
  }
  for (size_t i = 0; i < d.fields.size(); ++i) {
    FieldPlace p = placeOf(d.fields[i]);
    std::string name = trim(d.fields[i].name);
    labelOf[i] = name;
    // The whole field, down to its last line and column, must lie on a page. One that does not
    // stays unplaced, and fieldWords gives it an at line.
    if (p.page < 1 || p.page > kPages || p.line < 1 || p.line + p.lines - 1 > kPageRows || p.column < 1 ||
        p.column + p.width - 1 > kPageColumns) {
      continue;
    }
    for (const std::string& candidate : {name, std::to_string(i + 1)}) {
      bool ownName = candidate == name;
      // The field's own name is in labels from the start, so it is exempt from this check.
      if (!ownName && labels.count(upperCase(candidate))) continue;
      PlaceholderStack s{{p.line, p.column, p.width, candidate, 0}, p.lines};
      if (!stackFits(occupied[p.page - 1], s)) continue;
      labelOf[i] = candidate;
      labels.insert(upperCase(candidate));
      placed[i] = true;
      stacks[p.page - 1].push_back(s);
      for (int l = 0; l < p.lines; ++l) {
        std::string& line = occupied[p.page - 1][p.line - 1 + l];
        // The lines were trimmed and may end before the field; replace would throw for a start
        // beyond the end. A field at column 10 with width 5 needs 14 characters.
        if (line.size() < static_cast<size_t>(p.column + p.width - 1)) line.resize(p.column + p.width - 1, ' ');
        // Filling the place makes later fields see it as taken.
        line.replace(p.column - 1, p.width, std::string(p.width, '#'));
      }
      break;
    }
  }
  for (int p = 0; p < kPages; ++p) {
    // Blank lines at the foot of a page are dropped, and a page with neither text nor placeholders
    // is not written.
    std::vector<std::string> lines = pageLines[p];
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (lines.empty() && stacks[p].empty()) continue;
    out += "\npage " + std::to_string(p + 1) + "\n";
    for (const std::string& l : renderDrawing(lines, stacks[p])) out += l + "\n";
    out += "end page\n";
  }
  if (!d.colourMarks.empty()) out += "\n" + marksText(d.colourMarks);

  // Problems are collected apart from the field blocks because they go above the source as
  // comments.
  std::string problems;
  for (size_t i = 0; i < d.fields.size(); ++i) {
    std::string problem;
    std::vector<std::string> lines = fieldLines(d, i, placed[i], labelOf[i], problem);
    out += "\nfield " + trim(d.fields[i].name) + "\n";
    for (const std::string& l : lines) out += "  " + l + "\n";
    if (!problem.empty()) problems += "# field " + trim(d.fields[i].name) + ": " + problem + "\n";
  }
  // The rebuild covers the whole source, so it also notices differences in the title, screen text
  // or marks that the check of single fields cannot see.
  return problems + rebuildNote(out, encodeDefinition(d, sequence), buildForm) + out;
}

// Writes the heading and statements, and for a procedure with a layout also the drawing and
// placement blocks. Groups are formed first, then each looks for a label with which all its
// members can be drawn, and last come the blocks, for which the labels must be known.
std::string procedureSourceText(const ProcedureFile& p, const std::string& base) {
  std::string out = "procedure " + base + "\n";
  out += "title       " + trim(p.title) + "\n";
  const char* word = destinationWord(p.destination);
  // A destination without a word is written as its number. The temporary string behind c_str lives
  // until the end of this statement.
  out += std::string("destination ") + (*word ? word : std::to_string(p.destination).c_str()) + "\n";
  out += "\nstatements\n";
  for (const std::string& s : p.statements) out += s + "\n";
  out += "end statements\n";
  if (!p.hasLayout) return rebuildNote(out, procedureFileBytes(p), buildProcedure) + out;

  // Placements that share name and attributes share a block and a label.
  struct Group {
    // Points into p.placements, which must stay unchanged while the groups are in use.
    const PlacementRecord* first;
    std::string label;
    std::vector<size_t> members;
  };
  auto sameAttributes = [](const PlacementRecord& a, const PlacementRecord& b) {
    return a.name == b.name && a.typeName == b.typeName && a.decimals == b.decimals && a.trim == b.trim &&
           a.unused == b.unused && a.declaredIndex == b.declaredIndex &&
           (a.dataWidth == a.displayWidth * a.height) == (b.dataWidth == b.displayWidth * b.height) &&
           (a.dataWidth == a.displayWidth * a.height || a.dataWidth == b.dataWidth);
  };
  std::vector<Group> groups;
  for (size_t i = 0; i < p.placements.size(); ++i) {
    bool joined = false;
    for (Group& g : groups) {
      if (sameAttributes(*g.first, p.placements[i])) {
        g.members.push_back(i);
        joined = true;
        break;
      }
    }
    // A new group is added at the end, so the blocks come out in the order in which their first
    // members appear.
    if (!joined) groups.push_back({&p.placements[i], "", {i}});
  }
  std::vector<std::string> lines;
  for (const std::string& l : p.layoutLines) lines.push_back(trimRight(l));
  std::vector<std::string> occupied = lines;
  std::vector<PlaceholderStack> stacks;
  std::vector<bool> placed(p.placements.size(), false);
  std::set<std::string> usedLabels;
  for (size_t g = 0; g < groups.size(); ++g) {
    std::string name = trimRight(groups[g].first->name);
    // The short name is the part after the last dot: TOTAL for ORDERS.TOTAL. Without a dot it is
    // the full name again.
    std::string shortName = name.substr(name.rfind('.') == std::string::npos ? 0 : name.rfind('.') + 1);
    // If neither name will do, the group's number makes the label, such as P3 for the third group.
    for (const std::string& candidate : {name, shortName, "P" + std::to_string(g + 1)}) {
      if (usedLabels.count(candidate)) continue;
      // One label serves the whole group, so its members are tried together on a copy. If one does
      // not fit, the copy is dropped and the next label starts again from the places really taken.
      std::vector<std::string> trial = occupied;
      std::vector<PlaceholderStack> fitted;
      bool all = true;
      for (size_t m : groups[g].members) {
        const PlacementRecord& r = p.placements[m];
        // A height below 1 is drawn as one line.
        PlaceholderStack s{{r.line, r.column, r.displayWidth, candidate, 0}, r.height < 1 ? 1 : r.height};
        if (r.line < 1 || r.line + s.lines - 1 > static_cast<int>(lines.size()) || !stackFits(trial, s)) {
          all = false;
          break;
        }
        for (int l = 0; l < s.lines; ++l) {
          std::string& line = trial[r.line - 1 + l];
          if (line.size() < static_cast<size_t>(r.column + r.displayWidth - 1)) {
            line.resize(r.column + r.displayWidth - 1, ' ');
          }
          // Marking the place in the copy also keeps members of the same group from overlapping.
          line.replace(r.column - 1, r.displayWidth, std::string(r.displayWidth, '#'));
        }
        fitted.push_back(s);
      }
      if (!all) continue;
      // Every member fitted, so the copy becomes the current state and the label is used up.
      occupied = trial;
      stacks.insert(stacks.end(), fitted.begin(), fitted.end());
      groups[g].label = candidate;
      usedLabels.insert(candidate);
      for (size_t m : groups[g].members) placed[m] = true;
      break;
    }
  }
  out += "\nlayout\n";
  for (const std::string& l : renderDrawing(lines, stacks)) out += l + "\n";
  out += "end layout\n";

  // Gives only the attributes that need saying. An unknown type name and a trim flag that is
  // neither "Yes" nor "No " are written as stored, the latter as a raw line.
  auto attributes = [](const PlacementRecord& r) {
    std::vector<std::string> a;
    std::optional<FieldType> type = fieldTypeNamed(r.typeName);
    FieldType t = type.value_or(FieldType::Text);
    if (t != FieldType::Text || !type) a.push_back("type " + trim(r.typeName));
    std::string digits = trim(r.decimals);
    if (!digits.empty()) a.push_back("decimals " + digits);
    if (r.trim == "Yes") a.push_back("trim");
    if (r.trim != "Yes" && r.trim != "No ") a.push_back("raw trim \"" + r.trim + "\"");
    // The width that needs no line is 8 for number types and the area on the page for the rest: 20
    // wide and 2 high gives 40.
    int defaultWidth = isNumberClass(t) ? 8 : r.displayWidth * r.height;
    if (r.dataWidth != defaultWidth) a.push_back("data width " + std::to_string(r.dataWidth));
    if (r.unused != 0) a.push_back("raw unused " + std::to_string(r.unused));
    if (r.declaredIndex != 0) a.push_back("raw index " + std::to_string(r.declaredIndex));
    return a;
  };
  for (const Group& g : groups) {
    std::vector<std::string> a = attributes(*g.first);
    std::string name = trimRight(g.first->name);
    // A drawn group needs one block for all its members. If its label is its name and no attribute
    // deviates, the placeholders alone say everything and the block is left out.
    if (!g.label.empty()) {
      if (g.label != name) a.insert(a.begin(), "label " + g.label);
      if (a.empty()) continue;
      out += "\nplacement " + name + "\n";
      for (const std::string& l : a) out += "  " + l + "\n";
      continue;
    }
    // A group that found no label is written member by member, each with its own at line.
    for (size_t m : g.members) {
      const PlacementRecord& r = p.placements[m];
      // Not drawn: its own label keeps the placeholders of its name for the others.
      std::string label = "AT" + std::to_string(m + 1);
      while (usedLabels.count(label)) label += "X";
      // Keeping the label in the set makes the loop above avoid it: if AT5 is taken, the label
      // becomes AT5X.
      usedLabels.insert(label);
      out += "\nplacement " + name + "\n";
      out += "  label " + label + "\n";
      out += "  at " + std::to_string(r.line) + " " + std::to_string(r.column) + " " + std::to_string(r.displayWidth) +
             (r.height != 1 ? " " + std::to_string(r.height) : "") + "\n";
      // The attributes are taken from the member itself, since members of a group may differ in
      // size.
      for (const std::string& l : attributes(r)) out += "  " + l + "\n";
    }
  }
  return rebuildNote(out, procedureFileBytes(p), buildProcedure) + out;
}

// Items are written one to a line as stored. The list is then rebuilt from the text, so an item
// that a source line cannot carry unchanged leads to a note on top.
std::string choiceSourceText(const ChoiceList& list, const std::string& fileName) {
  std::string out = "choices " + fileName + "\n";
  out += "title   " + trim(list.title) + "\n";
  out += "items\n";
  for (const std::string& item : list.items) out += item + "\n";
  out += "end items\n";
  return rebuildNote(out, encodeChoiceList(list), buildChoices) + out;
}

}  // namespace kl::design
