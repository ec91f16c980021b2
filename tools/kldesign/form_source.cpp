/*
 * Parses a form source into a FormSource with its definition, settings and records.
 * parseFormSource first goes through the lines once, collecting settings, marks, page drawings and
 * field blocks without linking them. Then it matches placeholders to fields by label, settles each
 * field's place, has composeField build the records, and checks the rules that span several
 * fields. Record rows are parsed last, because they need the finished field list. The checked...
 * helpers validate one value each and report errors through file.fail with the source line.
 */
#include "tools/kldesign/form_source.h"

#include <charconv>
#include <map>

#include "platform/bytes.h"
#include "platform/code_page.h"
#include "tools/kldesign/colour_names.h"
#include "tools/kldesign/drawing.h"
#include "tools/kldesign/field_block.h"
#include "tools/kldesign/records_section.h"

namespace kl::design {

namespace {

// Plain ASCII ranges, so the accented letters of the code page are refused in base and file names.
bool isNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '$';
}

bool isValidNamePart(std::string_view s, size_t max) {
  if (s.empty() || s.size() > max) return false;
  for (char c : s) {
    if (!isNameCharacter(c)) return false;
  }
  return true;
}

// Settings of the whole form, accepted only before the first page, mark or field.
constexpr const char* kSettings[] = {"title", "status", "options", "sequence", "definition"};

bool isSetting(std::string_view text) {
  for (const char* s : kSettings) {
    if (startsWithKeyword(text, s)) return true;
  }
  return false;
}

// Holds a page as written until all fields are known, since a placeholder may name a field defined
// further down.
struct PageBlock {
  int number = 0;
  int line = 0;
  std::vector<SourceLine> lines;
};

// Adds one mark per column. "1 5 10-12 yellow on blue kind 3" gives three marks on page 1, row 7,
// columns 10, 11 and 12, each with the same colour and kind 3.
void parseMarkValues(const SourceFile& file, int line, std::string value, std::vector<ColourMark>& out) {
  std::vector<std::string> words = splitWords(value);
  if (words.size() < 4) file.fail(line, "mark needs PAGE LINE COLUMN COLOUR");
  ColourMark m;
  m.page = parseWholeNumber(file, line, words[0], "the page", 1, kPages);
  // Marks store the row 2 higher than the line written in the source.
  m.row = parseWholeNumber(file, line, words[1], "the line", 1, kPageRows) + 2;
  std::string columns = words[2];
  size_t dash = columns.find('-');
  int first = parseWholeNumber(file, line, columns.substr(0, dash), "the column", 1, kPageColumns);
  // The first column is the lower limit for the last, so a backward range such as 12-10 is
  // refused.
  int last = dash == std::string::npos
                 ? first
                 : parseWholeNumber(file, line, columns.substr(dash + 1), "the column", first, kPageColumns);
  size_t colourEnd = words.size();
  // Six words are the least that can hold a kind: three for the place, one for the colour, then
  // "kind" and its number.
  if (words.size() >= 6 && equalsIgnoringCase(words[words.size() - 2], "kind")) {
    m.kind = parseWholeNumber(file, line, words.back(), "the kind", -32768, 32767);
    colourEnd -= 2;
  }
  std::string colour;
  // A colour may have several words; they are joined again with single blanks for parseColour.
  for (size_t i = 3; i < colourEnd; ++i) colour += (colour.empty() ? "" : " ") + words[i];
  std::optional<int> attribute = parseColour(colour);
  if (!attribute) {
    file.fail(line, "unknown colour " + quoted(colour) +
                        "; write a number 0..255 or FOREGROUND on BACKGROUND, such as yellow on blue");
  }
  m.attribute = *attribute;
  for (int c = first; c <= last; ++c) {
    m.column = c;
    out.push_back(m);
  }
}

// Fields that only touch do not overlap: one at column 10 with width 5 fills columns 10 to 14, and
// another may start at column 15.
bool overlaps(const FieldPlace& a, const FieldPlace& b) {
  return a.page == b.page && a.line < b.line + b.lines && b.line < a.line + a.lines && a.column < b.column + b.width &&
         b.column < a.column + a.width;
}

}  // namespace

std::string FormSource::title() const { return trim(definition.title); }

// Returns upper case, so a base name may be written in either case.
std::string checkedBaseName(const SourceFile& file, int line, std::string_view text) {
  if (!isValidNamePart(text, 8)) {
    file.fail(line, "a base name is 1 to 8 letters, digits, _, - or $, not " + quoted(text));
  }
  return upperCase(text);
}

// The point may stand without an extension, as in "LIST.". A second point is refused because it is
// no name character, and an empty text because the part before the point needs at least one.
std::string checkedFileName(const SourceFile& file, int line, std::string_view text) {
  size_t dot = text.find('.');
  bool ok = dot == std::string_view::npos ? isValidNamePart(text, 8)
                                          : isValidNamePart(text.substr(0, dot), 8) &&
                                                (dot + 1 == text.size() || isValidNamePart(text.substr(dot + 1), 3));
  if (!ok) file.fail(line, "a file name has up to 8 characters, a point and up to 3 more, not " + quoted(text));
  return upperCase(text);
}

std::string checkedTitle(const SourceFile& file, int line, std::string_view text) {
  if (text.empty()) file.fail(line, "a title cannot be empty");
  if (text.size() > 20) {
    file.fail(line, "the title " + quoted(text) + " has " + std::to_string(text.size()) +
                        " characters; a title holds at most 20");
  }
  return std::string(text);
}

// Checks only the upper limit. An empty text passes, so a caller that needs one, such as the field
// line, tests for it itself.
std::string checkedText(const SourceFile& file, int line, std::string_view text, size_t width, std::string_view what) {
  if (text.size() > width) {
    file.fail(line, std::string(what) + " holds at most " + std::to_string(width) + " characters, not " +
                        std::to_string(text.size()));
  }
  return std::string(text);
}

// Returns the index of the end line, so the caller's loop goes on right after it. Blank and
// comment lines are kept, since in a drawing they are part of the picture.
size_t readVerbatimBlock(const SourceFile& file, size_t start, std::string_view name, std::vector<SourceLine>& block) {
  const auto& lines = file.lines();
  std::string end = "end " + std::string(name);
  for (size_t i = start + 1; i < lines.size(); ++i) {
    if (equalsIgnoringCase(trim(lines[i].text), end)) return i;
    if (lines[i].hasTab)
      file.fail(lines[i].number, "a tab inside " + std::string(name) + " has no fixed width; use spaces");
    block.push_back(lines[i]);
  }
  // Must not return, as the function has no result to give here.
  file.fail(lines[start].number, std::string(name) + " has no \"" + end + "\" line");
}

FormSource parseFormSource(const SourceFile& file) {
  FormSource form;
  form.sourceName = file.name();
  DefinitionFile& d = form.definition;
  // Stays in force unless an options line replaces it.
  d.options = "YYNN";
  std::vector<FieldBlock> specs;
  std::vector<PageBlock> pages;
  std::vector<SourceLine> recordRows;
  int recordsLine = 0;
  std::string recordsHeader;
  bool statusGiven = false, optionsGiven = false, bodyStarted = false;
  // The field block that attribute lines belong to, or null outside one. It points into specs, and
  // push_back may move the elements, so it is set again after each push.
  FieldBlock* current = nullptr;
  const auto& lines = file.lines();

  for (size_t i = 0; i < lines.size(); ++i) {
    const SourceLine& l = lines[i];
    const std::string& t = l.text;
    if (isCommentOrBlank(t)) continue;
    if (form.headerLine == 0) {
      bool input = startsWithKeyword(t, "input form");
      if (!input && !startsWithKeyword(t, "form")) file.fail(l.number, "a form source starts with \"form BASE\"");
      form.kind = input ? FormKind::Input : FormKind::Data;
      form.base = checkedBaseName(file, l.number, afterKeyword(t, input ? "input form" : "form"));
      // The default; a definition line may name another file.
      form.definitionFile = form.base + ".DEF";
      form.headerLine = l.number;
      continue;
    }
    if (startsWithKeyword(t, "page")) {
      PageBlock page;
      std::string number = afterKeyword(t, "page");
      // A page without a number follows the one drawn last: after page 2 comes page 3.
      page.number = number.empty() ? (pages.empty() ? 1 : pages.back().number + 1)
                                   : parseWholeNumber(file, l.number, number, "the page number", 1, kPages);
      // Needed for the counted case: a page without a number after page 4 would become page 5,
      // which no range check has seen.
      if (page.number > kPages) file.fail(l.number, "a form has at most 4 pages");
      for (const PageBlock& p : pages) {
        if (p.number == page.number) file.fail(l.number, "page " + std::to_string(page.number) + " is drawn twice");
      }
      page.line = l.number;
      // Moves the loop to the end line, so the drawing is not read as directives.
      i = readVerbatimBlock(file, i, "page", page.lines);
      if (page.lines.size() > kPageRows) {
        // Index 22 is the 23rd line, the first one too many.
        file.fail(page.lines[kPageRows].number, "a page has 22 lines; this is line 23");
      }
      pages.push_back(std::move(page));
      // A page closes the open field block; attribute lines after it are no longer accepted.
      current = nullptr;
      bodyStarted = true;
    } else if (startsWithKeyword(t, "mark")) {
      parseMarkValues(file, l.number, afterKeyword(t, "mark"), d.colourMarks);
      current = nullptr;
      bodyStarted = true;
    } else if (startsWithKeyword(t, "field")) {
      FieldBlock spec;
      spec.line = l.number;
      spec.name = checkedText(file, l.number, afterKeyword(t, "field"), 20, "a field name");
      if (spec.name.empty()) file.fail(l.number, "field needs a name");
      specs.push_back(std::move(spec));
      current = &specs.back();
      bodyStarted = true;
    } else if (startsWithKeyword(t, "records")) {
      // The section runs to the end of the source, so nothing else can follow it. The rows are
      // only gathered here, without comments and blank lines.
      recordsLine = l.number;
      recordsHeader = afterKeyword(t, "records");
      for (size_t r = i + 1; r < lines.size(); ++r) {
        if (!isCommentOrBlank(lines[r].text)) recordRows.push_back(lines[r]);
      }
      break;
    } else if (current && parseFieldAttribute(file, l, *current)) {
      continue;
    } else if (isSetting(t)) {
      // A setting inside a field block also ends up here, once parseFieldAttribute has turned it
      // down.
      if (bodyStarted) {
        file.fail(l.number, lowerCase(t.substr(0, t.find(' '))) + " belongs before the first page, mark or field");
      }
      if (startsWithKeyword(t, "title")) {
        if (form.titleGiven) file.fail(l.number, "the title is given twice");
        d.title = checkedTitle(file, l.number, afterKeyword(t, "title"));
        form.titleGiven = true;
        form.titleLine = l.number;
      } else if (startsWithKeyword(t, "status")) {
        if (statusGiven) file.fail(l.number, "the status line is given twice");
        d.statusLine = checkedText(file, l.number, afterKeyword(t, "status"), kPageColumns, "a status line");
        // Marker and flag are set together with the text, so the definition is consistent about
        // having a status line.
        d.layoutMarker = kLayoutMarkerWithStatusLine;
        d.hasStatusLine = true;
        statusGiven = true;
      } else if (startsWithKeyword(t, "options")) {
        std::string v = afterKeyword(t, "options");
        // Quotes around the letters are optional and do not count towards the four.
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        if (v.size() != 4 || optionsGiven) file.fail(l.number, "options are four letters such as YYNN, given once");
        d.options = v;
        optionsGiven = true;
      } else if (startsWithKeyword(t, "sequence")) {
        std::string v = afterKeyword(t, "sequence");
        auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), form.sequence);
        // The number must use up the whole text, so "12x" is refused although it starts with
        // digits.
        if (v.empty() || ec != std::errc() || end != v.data() + v.size() || form.sequenceGiven) {
          file.fail(l.number, "sequence is one number, given once");
        }
        form.sequenceGiven = true;
      } else {
        if (form.kind == FormKind::Input) file.fail(l.number, "an input form keeps the procedure's name");
        form.definitionFile = checkedFileName(file, l.number, afterKeyword(t, "definition"));
        // Naming a definition file is what makes a form a system form.
        form.kind = FormKind::System;
      }
    } else {
      file.fail(l.number, current ? "unknown field attribute " + quoted(t.substr(t.find_first_not_of(' ')))
                                  : "unknown directive " + quoted(t.substr(t.find_first_not_of(' '))));
    }
  }
  // Reached when the source holds nothing but comments and blank lines.
  if (form.headerLine == 0) file.fail(1, "a form source starts with \"form BASE\"");
  if (!form.titleGiven && form.kind != FormKind::Input) file.fail(form.headerLine, "the form has no title");

  // Labels of the placeholders, each naming one field.
  std::map<std::string, size_t> byLabel, byName;
  // Names and labels are compared in upper case. A field without a label uses its name as one, so
  // a field City and another field labelled CITY collide here.
  for (size_t f = 0; f < specs.size(); ++f) {
    std::string name = upperCase(trim(specs[f].name));
    if (!byName.emplace(name, f).second) {
      file.fail(specs[f].line, "field " + quoted(specs[f].name) + " is defined twice");
    }
    if (!byLabel.emplace(upperCase(specs[f].placeholderLabel()), f).second) {
      file.fail(specs[f].line, "the label " + quoted(specs[f].placeholderLabel()) + " is used by two fields");
    }
  }
  // Same index as specs; an entry stays empty when the field has no placeholder.
  std::vector<std::optional<FieldPlace>> places(specs.size());
  for (const PageBlock& page : pages) {
    Drawing drawing = parseDrawing(file, page.lines);
    for (size_t li = 0; li < drawing.lines.size(); ++li) {
      if (drawing.lines[li].size() > kPageColumns) {
        file.fail(page.lines[li].number,
                  "this line is " + std::to_string(drawing.lines[li].size()) + " characters wide; a page is 80");
      }
      // Lines of all pages share one array: the first line of page 2 has index 22.
      d.screenLines[(page.number - 1) * kPageRows + li] = drawing.lines[li];
    }
    for (const PlaceholderStack& s : drawing.stacks) {
      auto it = byLabel.find(upperCase(s.top.label));
      if (it == byLabel.end()) {
        file.fail(s.top.sourceLine, "the placeholder [" + toUtf8(s.top.label) +
                                        "] names no field of this form (write \"[[\" for a bracket of the text)");
      }
      size_t f = it->second;
      if (places[f]) file.fail(s.top.sourceLine, "field " + quoted(specs[f].name) + " has a second placeholder");
      // The height comes from the number of placeholder lines stacked under one another.
      places[f] = FieldPlace{page.number, s.top.line, s.top.column, s.top.width, s.lines};
    }
  }

  // A record starts with 3 bytes before its first field: fields of 20 and 8 bytes make a record of
  // 31.
  int recordLength = 3;
  for (size_t f = 0; f < specs.size(); ++f) {
    const FieldBlock& s = specs[f];
    std::string what = "field " + quoted(s.name);
    // A field gets its place from exactly one source, a placeholder or an at line; having both or
    // neither is an error.
    if (places[f] && s.at) file.fail(s.atLine, what + " has a placeholder and an at line");
    if (!places[f] && !s.at) file.fail(s.line, what + " has no placeholder on any page and no at line");
    FieldPlace p = places[f] ? *places[f] : *s.at;
    // With a placeholder, lines may only confirm the height drawn. With an at line it sets the
    // height, which parseAt leaves at 1.
    if (s.lines) {
      if (places[f] && *s.lines != p.lines) {
        file.fail(s.line, what + " has " + std::to_string(*s.lines) + " lines but its placeholder shows " +
                              std::to_string(p.lines));
      }
      p.lines = *s.lines;
    }
    // Both ends are inclusive, hence the -1: column 71 with width 10 ends at column 80 and still
    // fits.
    if (p.line + p.lines - 1 > kPageRows || p.column + p.width - 1 > kPageColumns) {
      file.fail(s.at ? s.atLine : s.line, what + " lies outside the 80 x 22 page");
    }
    // Looks only at earlier fields, so each pair is compared once. Those have passed the checks
    // above, so each has a placeholder or an at line, but their lines attribute must be applied
    // again because places does not hold it.
    for (size_t g = 0; g < f; ++g) {
      FieldPlace q = places[g] ? *places[g] : *specs[g].at;
      if (specs[g].lines) q.lines = *specs[g].lines;
      if (overlaps(p, q)) {
        file.fail(s.line, what + " overlaps field " + quoted(specs[g].name) + " on page " + std::to_string(p.page));
      }
    }
    // Fields are numbered from 1 in source order.
    ComposedField c = composeField(file, s, p, static_cast<int>(f) + 1);
    recordLength += c.record.length;
    // The field list, the four line blocks and fieldLines each grow by one entry per field, so one
    // index means the same field in all of them.
    d.fields.push_back(c.record);
    d.lineBlocks[0].push_back(c.derivation);
    d.lineBlocks[1].push_back(c.userEntry);
    d.lineBlocks[2].push_back(c.mandatoryFormula);
    d.lineBlocks[3].push_back(c.mandatoryMessage);
    form.fieldLines.push_back(s.line);
  }
  // Summed in an int, so a form over the limit is noticed here.
  if (recordLength > kMaxRecordLength) {
    file.fail(form.headerLine,
              "the record length is " + std::to_string(recordLength) + " bytes; a definition holds at most 32767");
  }
  d.recordLength = recordLength;

  // Each remembers the first field that has the property, so the message for a second one can name
  // it.
  const FieldBlock* startField = nullptr;
  const FieldBlock* dialField = nullptr;
  const FieldBlock* uniqueField = nullptr;
  for (const FieldBlock& s : specs) {
    for (auto [flag, seen, what] :
         {std::tuple{s.startHere, &startField, "start here"}, std::tuple{s.autodial, &dialField, "autodial"},
          std::tuple{s.unique, &uniqueField, "unique"}}) {
      if (!flag) continue;
      if (*seen) {
        file.fail(s.line, std::string("only one field of a form can be ") + what + "; field " + quoted((*seen)->name) +
                              " already is");
      }
      *seen = &s;
    }
    // Possible only now, since the target may be defined after the field that names it. Blanks
    // around the name and its case do not matter.
    if (!s.gotoTarget.empty() && !byName.count(upperCase(trim(s.gotoTarget)))) {
      file.fail(s.gotoLine, "goto names no field of this form: " + quoted(s.gotoTarget));
    }
  }

  if (recordsLine) {
    if (form.kind == FormKind::Input) file.fail(recordsLine, "an input form holds no records");
    form.hasRecords = true;
    form.records = parseRecordRows(file, recordsLine, recordsHeader, recordRows, d.fields);
  }
  // The default is one more than the number of records, deleted ones included: five rows give 6,
  // and a form without records starts at 1.
  if (!form.sequenceGiven) form.sequence = static_cast<double>(form.records.size() + 1);
  return form;
}

}  // namespace kl::design
