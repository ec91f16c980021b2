/*
 * Turns the lines of a procedure source into a ProcedureSource and the ProcedureFile inside it.
 * One pass over the lines takes the header, title and destination, sets the statement and layout
 * blocks aside and collects the placements. Only then come the checks that need the whole source:
 * placements against the declared output fields, placeholders of the drawing against the
 * placements, and PRINT statements against the layout's sections. Errors go to file.fail with a
 * source line, and the code after each such call counts on it not returning.
 */
#include "tools/kldesign/procedure_source.h"

#include <algorithm>
#include <map>
#include <optional>

#include "main/procedures/statement_text.h"
#include "platform/bytes.h"
#include "platform/code_page.h"
#include "tools/kldesign/drawing.h"
#include "tools/kldesign/field_types.h"
#include "tools/kldesign/form_source.h"

namespace kl::design {

namespace {

// The position in this list plus one is the stored destination, so "printer" is 2 and "disk" is 4;
// reordering the words changes their meaning.
constexpr const char* kDestinations[] = {"screen", "printer", "ask", "disk"};
constexpr size_t kLongestLine = 856;  // what the line reader takes whole

// One placement directive with its attribute lines, before it has a position. The optional members
// keep "not given" apart from a given zero, so that placementRecord can choose the default.
struct PlacementSpec {
  int line = 0;
  std::string name;
  std::string label;
  FieldType type = FieldType::Text;
  std::optional<int> decimals, dataWidth;
  bool trim = false;
  struct At {
    int line, column, width, lines;
  };
  // A position given in numbers, for a placement without a placeholder in the drawing.
  std::optional<At> at;
  std::optional<int> unused, declaredIndex;
  std::optional<std::string> trimText;
  // Set once a placeholder of the drawing carries this label; a placement must end up with either
  // this or an at line, not both.
  bool placed = false;

  // The key by which a placeholder finds this placement. A label of its own lets one output field
  // be placed more than once.
  const std::string& placeholderLabel() const { return label.empty() ? name : label; }
};

void parsePlacementAttribute(const SourceFile& file, const SourceLine& l, PlacementSpec& p) {
  const std::string& t = l.text;
  int n = l.number;
  if (startsWithKeyword(t, "label")) {
    p.label = afterKeyword(t, "label");
  } else if (startsWithKeyword(t, "type")) {
    std::optional<FieldType> type = fieldTypeNamed(afterKeyword(t, "type"));
    // The dereference below relies on fail leaving the function.
    if (!type) file.fail(n, "unknown type " + quoted(afterKeyword(t, "type")));
    p.type = *type;
  } else if (startsWithKeyword(t, "decimals")) {
    p.decimals = parseWholeNumber(file, n, afterKeyword(t, "decimals"), "decimals", 0, 99);
  } else if (startsWithKeyword(t, "trim")) {
    if (!afterKeyword(t, "trim").empty()) file.fail(n, "trim takes no value");
    p.trim = true;
  } else if (startsWithKeyword(t, "data width")) {
    p.dataWidth = parseWholeNumber(file, n, afterKeyword(t, "data width"), "the data width", 0, 32767);
  } else if (startsWithKeyword(t, "at")) {
    std::vector<std::string> v = splitWords(afterKeyword(t, "at"));
    if (v.size() != 3 && v.size() != 4) file.fail(n, "at needs LINE COLUMN WIDTH and optionally LINES");
    p.at = PlacementSpec::At{parseWholeNumber(file, n, v[0], "the line", 1, 32767),
                             parseWholeNumber(file, n, v[1], "the column", 1, 32767),
                             parseWholeNumber(file, n, v[2], "the width", 1, 32767),
                             v.size() == 4 ? parseWholeNumber(file, n, v[3], "the lines", 1, 32767) : 1};
  } else if (startsWithKeyword(t, "raw unused")) {
    p.unused = parseWholeNumber(file, n, afterKeyword(t, "raw unused"), "raw unused", -32768, 32767);
  } else if (startsWithKeyword(t, "raw index")) {
    p.declaredIndex = parseWholeNumber(file, n, afterKeyword(t, "raw index"), "raw index", -32768, 32767);
  } else if (startsWithKeyword(t, "raw trim")) {
    std::string v = afterKeyword(t, "raw trim");
    // Five characters are the three of the value and the two quotes. The quotes keep a trailing
    // blank, as in "No ", part of the value.
    if (v.size() != 5 || v.front() != '"' || v.back() != '"') file.fail(n, "raw trim is three characters in quotes");
    p.trimText = v.substr(1, 3);
  } else {
    file.fail(n, "unknown placement attribute " + quoted(trim(t)));
  }
}

// The position comes as arguments because it is either the placeholder's or the at line's; the
// rest comes from the placement or its defaults.
PlacementRecord placementRecord(const PlacementSpec& s, int line, int column, int width, int lines) {
  PlacementRecord r;
  r.line = line;
  r.column = column;
  r.displayWidth = width;
  r.height = lines;
  // A number takes 8 bytes whatever its display width; a text takes the area shown, so 20 columns
  // on 3 lines give 60.
  r.dataWidth = s.dataWidth.value_or(isNumberClass(s.type) ? 8 : width * lines);
  r.name = s.name;
  // Decimals not given are stored as empty text, which differs from a given "0".
  r.decimals = s.decimals ? std::to_string(*s.decimals) : "";
  // The raw form wins over the plain trim attribute. Both plain values are three characters long,
  // hence the blank after "No".
  r.trim = s.trimText.value_or(s.trim ? "Yes" : "No ");
  r.typeName = typeName(s.type);
  r.unused = s.unused.value_or(0);
  r.declaredIndex = s.declaredIndex.value_or(0);
  return r;
}

}  // namespace

std::string ProcedureSource::title() const { return trim(file.title); }

// Numbers outside 1..4 give an empty text, since a source may also state the destination as any
// 16-bit number.
const char* destinationWord(int destination) {
  return destination >= 1 && destination <= 4 ? kDestinations[destination - 1] : "";
}

ProcedureSource parseProcedureSource(const SourceFile& file) {
  ProcedureSource proc;
  proc.sourceName = file.name();
  ProcedureFile& pf = proc.file;
  std::vector<SourceLine> statementLines, layoutLines;
  int statementsLine = 0, layoutLine = 0;
  bool destinationGiven = false;
  std::vector<PlacementSpec> specs;
  const auto& lines = file.lines();
  for (size_t i = 0; i < lines.size(); ++i) {
    const SourceLine& l = lines[i];
    const std::string& t = l.text;
    if (isCommentOrBlank(t)) continue;
    // Zero stands for "header not seen yet", so the first line that is neither blank nor a comment
    // has to be the procedure line.
    if (proc.headerLine == 0) {
      if (!startsWithKeyword(t, "procedure")) file.fail(l.number, "a procedure source starts with \"procedure BASE\"");
      proc.base = checkedBaseName(file, l.number, afterKeyword(t, "procedure"));
      proc.headerLine = l.number;
    } else if (startsWithKeyword(t, "statements")) {
      if (statementsLine) file.fail(l.number, "the statements are given twice");
      statementsLine = l.number;
      // Continuing from the index the block reader returns keeps the lines of the block from being
      // read as directives.
      i = readVerbatimBlock(file, i, "statements", statementLines);
    } else if (startsWithKeyword(t, "layout")) {
      if (layoutLine) file.fail(l.number, "the layout is given twice");
      layoutLine = l.number;
      i = readVerbatimBlock(file, i, "layout", layoutLines);
    } else if (startsWithKeyword(t, "placement")) {
      PlacementSpec p;
      p.line = l.number;
      p.name = checkedText(file, l.number, afterKeyword(t, "placement"), 40, "a placement name");
      if (p.name.empty()) file.fail(l.number, "placement needs the name of an output field");
      specs.push_back(p);
    } else if (!specs.empty() && !startsWithKeyword(t, "title") && !startsWithKeyword(t, "destination")) {
      // After the first placement, a line that opens no other directive belongs to the latest
      // placement. The branch order matters: statements and layout are tested earlier and so may
      // still follow placements.
      parsePlacementAttribute(file, l, specs.back());
    } else if (!specs.empty()) {
      file.fail(l.number, "title and destination belong before the placements");
    } else if (startsWithKeyword(t, "title")) {
      if (proc.titleLine) file.fail(l.number, "the title is given twice");
      pf.title = checkedTitle(file, l.number, afterKeyword(t, "title"));
      proc.titleLine = l.number;
    } else if (startsWithKeyword(t, "destination")) {
      std::string v = lowerCase(afterKeyword(t, "destination"));
      // A known word becomes its number; other text must be a number and is stored as it is, so
      // "ask" gives 3 and "7" gives 7.
      auto it = std::find(std::begin(kDestinations), std::end(kDestinations), v);
      if (it != std::end(kDestinations)) {
        pf.destination = static_cast<int>(it - std::begin(kDestinations)) + 1;
      } else {
        pf.destination =
            parseWholeNumber(file, l.number, v, "the destination (screen, printer, ask or disk)", -32768, 32767);
      }
      if (destinationGiven) file.fail(l.number, "the destination is given twice");
      // A flag of its own is needed because 0 is an accepted destination and cannot mean "not
      // given".
      destinationGiven = true;
    } else {
      file.fail(l.number, "unknown directive " + quoted(trim(t)));
    }
  }
  if (proc.headerLine == 0) file.fail(1, "a procedure source starts with \"procedure BASE\"");
  if (!proc.titleLine) file.fail(proc.headerLine, "the procedure has no title");

  for (const SourceLine& s : statementLines) {
    if (s.text.size() > kLongestLine) file.fail(s.number, "a statement line holds at most 856 characters");
    pf.statements.push_back(s.text);
  }
  // Line numbers in the cut statements count from 1 within the block, so statementLines[line - 1]
  // leads back to the line of the source.
  std::vector<Statement> statements = cutStatements(pf.statements);
  OutputFieldDeclaration declaration = declaredOutputFields(statements);
  if (declaration.misplacedLine) {
    file.fail(statementLines[declaration.misplacedLine - 1].number,
              std::string(kDeclarationsFirstMessage) + ": DECLARE OUTPUT FIELDS must be the first statement");
  }
  auto declared = [&](const std::string& name) {
    return std::find(declaration.names.begin(), declaration.names.end(), name) != declaration.names.end();
  };

  // Holds indexes into specs, so that the placeholder loop can mark the placement it finds as
  // placed.
  std::map<std::string, size_t> byLabel;
  for (size_t s = 0; s < specs.size(); ++s) {
    if (!declared(specs[s].name)) {
      file.fail(specs[s].line,
                "the output field " + quoted(specs[s].name) + " is not declared between DECLARE OUTPUT FIELDS and END");
    }
    if (!byLabel.emplace(specs[s].placeholderLabel(), s).second) {
      file.fail(specs[s].line, "the label " + quoted(specs[s].placeholderLabel()) + " is used by two placements");
    }
  }

  // Names of the layout lines that begin with a dot, in upper case: ".Header" is kept as "HEADER".
  // Without a layout the list stays empty and any PRINT statement fails below.
  std::vector<std::string> sections;
  if (layoutLine) {
    pf.hasLayout = true;
    Drawing drawing = parseDrawing(file, layoutLines);
    pf.layoutLines = drawing.lines;
    for (size_t li = 0; li < drawing.lines.size(); ++li) {
      if (drawing.lines[li].size() > kLongestLine) file.fail(layoutLines[li].number, "a layout line is too long");
      if (!drawing.lines[li].empty() && drawing.lines[li][0] == '.') {
        sections.push_back(upperCase(trimRight(drawing.lines[li].substr(1))));
      }
    }
    // A placeholder takes the placement with its label. Without one, the label must itself be a
    // declared output field and gets a plain text placement: 12 columns on one line give a data
    // width of 12.
    for (const PlaceholderStack& st : drawing.stacks) {
      auto it = byLabel.find(st.top.label);
      if (it == byLabel.end()) {
        if (!declared(st.top.label)) {
          file.fail(st.top.sourceLine, "the output field [" + toUtf8(st.top.label) +
                                           "] is not declared between DECLARE OUTPUT FIELDS and END");
        }
        PlacementSpec implicit;
        implicit.name = st.top.label;
        pf.placements.push_back(placementRecord(implicit, st.top.line, st.top.column, st.top.width, st.lines));
        continue;
      }
      specs[it->second].placed = true;
      pf.placements.push_back(placementRecord(specs[it->second], st.top.line, st.top.column, st.top.width, st.lines));
    }
  }
  // Runs after the drawing is matched, because only then is it known which placements still lack a
  // position.
  for (PlacementSpec& s : specs) {
    if (s.at) {
      if (s.placed) file.fail(s.line, "placement " + quoted(s.name) + " has a placeholder and an at line");
      if (!pf.hasLayout) file.fail(s.line, "placement " + quoted(s.name) + " needs a layout");
      pf.placements.push_back(placementRecord(s, s.at->line, s.at->column, s.at->width, s.at->lines));
    } else if (!s.placed) {
      file.fail(s.line, "placement " + quoted(s.placeholderLabel()) + " has no placeholder in the layout");
    }
  }
  std::stable_sort(pf.placements.begin(), pf.placements.end(), [](const PlacementRecord& a, const PlacementRecord& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });

  for (const Statement& s : statements) {
    // The search from position 0 matches only at the start of the statement. The six characters
    // include the blank, so substr(6) is the section name.
    if (upperCase(s.text).rfind("PRINT ", 0) != 0) continue;
    std::string section = upperCase(trim(s.text.substr(6)));
    if (std::find(sections.begin(), sections.end(), section) == sections.end()) {
      file.fail(statementLines[s.line - 1].number,
                "Undefined Print Section: the layout has no section ." + toUtf8(trim(s.text.substr(6))));
    }
  }
  return proc;
}

}  // namespace kl::design
