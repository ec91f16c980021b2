/*
 * Converts menus and relationships between three shapes: source text, structs, and the flat list
 * of field values of a record. The parsers read line by line; a heading line opens a new struct
 * and the directives after it fill the last one opened. The value functions and the length tables
 * share one field order, so a change to one has to be made in the others. The text writers leave
 * out what the parsers supply by default.
 */
#include "tools/kldesign/menu_source.h"

#include <algorithm>

#include "main/shell/menu_records.h"
#include "platform/bytes.h"
#include "tools/kldesign/form_source.h"
#include "tools/kldesign/record_cells.h"

namespace kl::design {

namespace {

// The style spellings double as stored values; kNormal is also the default the parser sets and the
// writer omits.
const char* kNormal = "Normal";
const char* kBatch = "Batch Execute";
const char* kRunOnReturn = "Run on Return Key";

// Matches without regard to case but returns the spelling of the allowed list, so "batch execute"
// is stored as "Batch Execute". An empty entry in the list permits a blank value. The function
// ends in fail without a return, so it relies on fail not coming back.
std::string canonical(const SourceFile& file, int line, const std::string& text,
                      const std::vector<std::string>& allowed, const std::string& what) {
  for (const std::string& a : allowed) {
    if (equalsIgnoringCase(a, text)) return a;
  }
  std::string list;
  for (const std::string& a : allowed) list += (list.empty() ? "" : ", ") + (a.empty() ? "(blank)" : a);
  file.fail(line, "unknown " + what + " " + quoted(text) + "; it is one of: " + list);
}

// Decodes a raw cell with the generous width of 255 first, so that the real limit is applied by
// checkedText to the decoded, right-trimmed value and not to its written form.
std::string cellOf(const std::string& raw, const SourceFile& file, int line, size_t width, const std::string& what) {
  std::string error;
  std::string value = trimRight(storedValue(raw, CellFormat{FieldType::Text, 255, 0, 0}, error));
  if (!error.empty()) file.fail(line, what + ": " + error);
  return checkedText(file, line, value, width, what);
}

// The writing counterpart of cellOf; the format is as wide as the text itself, so the width cuts
// nothing off.
std::string escapedCell(const std::string& text) {
  return cellText(text, CellFormat{FieldType::Text, static_cast<int>(text.size()), 0, 0}, false);
}

// "KEYWORD NAME" or "deleted KEYWORD NAME" starts a record: false for any other line.
bool startsRecord(const SourceFile& file, const SourceLine& l, const std::string& keyword, std::string& name,
                  bool& deleted) {
  // The deleted form is tried first and decides which prefix is stripped from the name below.
  deleted = startsWithKeyword(l.text, "deleted " + keyword);
  if (!deleted && !startsWithKeyword(l.text, keyword)) return false;
  name = checkedText(file, l.number, afterKeyword(l.text, deleted ? "deleted " + keyword : keyword), 20,
                     "a " + keyword + " name");
  if (name.empty()) file.fail(l.number, keyword + " needs a name");
  return true;
}

}  // namespace

// Five head fields (name, style, title, option, password) and nine items of text, action and
// argument: 5 + 9 * 3 = 32 fields, 100 + 9 * 70 = 730 characters. Widths 13 and 17 exactly fit
// "Batch Execute" and "Run on Return Key".
const std::vector<int>& menuFieldLengths() {
  static const std::vector<int> lengths = [] {
    std::vector<int> l = {20, 13, 30, 17, 20};
    for (int i = 0; i < 9; ++i) l.insert(l.end(), {30, 20, 20});
    return l;
  }();
  return lengths;
}

// The spellings an item's action may take; parseMenuSource adds the blank one itself. The list is
// built once, on the first call.
const std::vector<std::string>& menuActionNames() {
  using namespace action;
  static const std::vector<std::string> names = {std::string(UserMenu),
                                                 std::string(SystemMenus),
                                                 std::string(DataEntry),
                                                 std::string(DataBrowse),
                                                 std::string(RunProcedure),
                                                 std::string(LastOutput),
                                                 std::string(Pack),
                                                 std::string(AutoPack),
                                                 std::string(RunExternalProgram),
                                                 std::string(ListFileNames),
                                                 std::string(RebuildDirectories),
                                                 std::string(ChangeDirectories),
                                                 std::string(ConfigureTerminal),
                                                 std::string(BackupData),
                                                 std::string(RestoreData),
                                                 std::string(ClearAccessLocks),
                                                 std::string(LockDirectory),
                                                 std::string(Import),
                                                 std::string(AlterVatRates),
                                                 std::string(ExitToDos)};
  return names;
}

// Directives may come in any order after their heading and a repeated one overwrites the earlier
// value, but items are positional: each item or skip line takes the next of the nine slots.
std::vector<Menu> parseMenuSource(const SourceFile& file) {
  std::vector<Menu> menus;
  size_t slot = 0;
  for (const SourceLine& l : file.lines()) {
    const std::string& t = l.text;
    if (isCommentOrBlank(t)) continue;
    Menu started;
    if (startsRecord(file, l, "menu", started.name, started.deleted)) {
      started.sourceName = file.name();
      started.line = l.number;
      started.style = kNormal;
      menus.push_back(started);
      // Without this reset the items of a second menu would continue after those of the first.
      slot = 0;
      continue;
    }
    if (menus.empty()) file.fail(l.number, "a menu source starts with \"menu NAME\"");
    Menu& m = menus.back();
    if (startsWithKeyword(t, "title")) {
      m.title = checkedText(file, l.number, afterKeyword(t, "title"), 30, "a menu title");
    } else if (startsWithKeyword(t, "password")) {
      m.password = checkedText(file, l.number, afterKeyword(t, "password"), 20, "a password");
    } else if (startsWithKeyword(t, "style")) {
      m.style = canonical(file, l.number, afterKeyword(t, "style"), {kNormal, kBatch}, "menu style");
    } else if (startsWithKeyword(t, "option")) {
      m.option = canonical(file, l.number, afterKeyword(t, "option"), {kRunOnReturn, ""}, "menu option");
    } else if (startsWithKeyword(t, "skip") || startsWithKeyword(t, "item")) {
      // Tested before the slot is used, as the tenth line would index past the nine items.
      if (slot >= 9) file.fail(l.number, "a menu has nine items at most");
      MenuEntry& item = m.items[slot++];
      item.line = l.number;
      // The slot is already taken, so a skip leaves an empty entry: item, skip, item fill slots 0,
      // 1 and 2.
      if (startsWithKeyword(t, "skip")) continue;
      std::vector<std::string> cells = splitCells(afterKeyword(t, "item"));
      if (cells.size() > 3) file.fail(l.number, "an item is TEXT | ACTION | ARGUMENT");
      // Missing cells become empty, so "item Stock" alone is an item with blank action and
      // argument.
      cells.resize(3);
      item.text = cellOf(cells[0], file, l.number, 30, "an item text");
      std::string action = cellOf(cells[1], file, l.number, 20, "an action");
      std::vector<std::string> actions = menuActionNames();
      // Added to a copy, so the shared list stays as it is and an item without an action is
      // accepted.
      actions.push_back("");
      item.action = canonical(file, l.number, action, actions, "action");
      item.argument = cellOf(cells[2], file, l.number, 20, "an item argument");
    } else {
      file.fail(l.number, "unknown menu directive " + quoted(trim(t)));
    }
  }
  return menus;
}

// The order must match menuFieldLengths. The deleted mark and the source position are not among
// the values, so a caller has to carry the mark separately.
std::vector<std::string> menuFieldValues(const Menu& m) {
  std::vector<std::string> v = {m.name, m.style, m.title, m.option, m.password};
  for (const MenuEntry& i : m.items) v.insert(v.end(), {i.text, i.action, i.argument});
  return v;
}

Menu menuFromFieldValues(const std::vector<std::string>& values, bool deleted) {
  std::vector<std::string> v = values;
  // A short list is filled up with blanks and surplus values are dropped, so the fixed indices
  // below always exist.
  v.resize(menuFieldLengths().size());
  for (std::string& s : v) s = trimRight(s);
  Menu m;
  m.deleted = deleted;
  m.name = v[0];
  m.style = v[1];
  m.title = v[2];
  m.option = v[3];
  m.password = v[4];
  // Items start at index 5 and take three values each: item 2 reads 11, 12 and 13. The final 0
  // means no source line.
  for (int i = 0; i < 9; ++i) m.items[i] = {v[5 + 3 * i], v[6 + 3 * i], v[7 + 3 * i], 0};
  return m;
}

std::string menuSourceText(const std::vector<Menu>& menus) {
  std::string out;
  for (const Menu& m : menus) {
    if (!out.empty()) out += "\n";
    out += std::string(m.deleted ? "deleted menu " : "menu ") + m.name + "\n";
    if (!m.title.empty()) out += "  title    " + m.title + "\n";
    if (m.style != kNormal) out += "  style    " + m.style + "\n";
    if (!m.option.empty()) out += "  option   " + m.option + "\n";
    if (!m.password.empty()) out += "  password " + m.password + "\n";
    // Ends up one past the last filled item. With only items 0 and 2 filled it is 3: slot 1 is
    // written as skip to hold its place, and slots 3 to 8 are left out.
    int used = 0;
    for (int i = 0; i < 9; ++i) {
      const MenuEntry& it = m.items[i];
      if (!it.text.empty() || !it.action.empty() || !it.argument.empty()) used = i + 1;
    }
    for (int i = 0; i < used; ++i) {
      const MenuEntry& it = m.items[i];
      if (it.text.empty() && it.action.empty() && it.argument.empty()) {
        out += "  skip\n";
        continue;
      }
      std::string line = "  item " + escapedCell(it.text);
      // A blank action still gets its column when an argument follows; otherwise the argument
      // would be read back as the action.
      if (!it.action.empty() || !it.argument.empty()) line += " | " + escapedCell(it.action);
      if (!it.argument.empty()) line += " | " + escapedCell(it.argument);
      out += line + "\n";
    }
  }
  return out;
}

// The sixth field is twice as wide because it joins two 20-character values, the owner and the
// relationship name.
const std::vector<int>& relationFieldLengths() {
  static const std::vector<int> lengths = {20, 20, 20, 20, 20, 40};
  return lengths;
}

std::vector<Relationship> parseRelationSource(const SourceFile& file) {
  std::vector<Relationship> out;
  // Ties a keyword to the member it fills and to the member that remembers its line, so one loop
  // handles all four directives.
  struct Part {
    const char* keyword;
    std::string Relationship::*member;
    int Relationship::*line;
  };
  // The longer keywords stand first because the first match wins: with "owner" ahead, "owner key
  // NUMBER" would be taken as an owner called "key NUMBER".
  static const Part kParts[] = {{"owner key", &Relationship::ownerKey, &Relationship::ownerKeyLine},
                                {"owner", &Relationship::owner, &Relationship::ownerLine},
                                {"secondary key", &Relationship::secondaryKey, &Relationship::secondaryKeyLine},
                                {"secondary", &Relationship::secondary, &Relationship::secondaryLine}};
  for (const SourceLine& l : file.lines()) {
    const std::string& t = l.text;
    if (isCommentOrBlank(t)) continue;
    Relationship started;
    if (startsRecord(file, l, "relationship", started.name, started.deleted)) {
      started.sourceName = file.name();
      started.line = l.number;
      // The note starts out as the name; a note line replaces it, and relationSourceText omits a
      // note that equals the name.
      started.note = started.name;
      out.push_back(started);
      continue;
    }
    if (out.empty()) file.fail(l.number, "a relationship source starts with \"relationship NAME\"");
    Relationship& r = out.back();
    bool matched = false;
    for (const Part& p : kParts) {
      if (!startsWithKeyword(t, p.keyword)) continue;
      r.*p.member = checkedText(file, l.number, afterKeyword(t, p.keyword), 20, p.keyword);
      r.*p.line = l.number;
      matched = true;
      break;
    }
    if (!matched && startsWithKeyword(t, "note")) {
      r.note = checkedText(file, l.number, afterKeyword(t, "note"), 20, "a note");
      matched = true;
    }
    if (!matched) file.fail(l.number, "unknown relationship directive " + quoted(trim(t)));
  }
  // Completeness can only be judged after the last line, since the parts may come in any order.
  // Deleted relationships are held to it too, and the error points at the heading line.
  for (const Relationship& r : out) {
    for (const Part& p : kParts) {
      if ((r.*p.member).empty()) file.fail(r.line, "relationship " + quoted(r.name) + " has no " + p.keyword);
    }
  }
  return out;
}

// The last value puts the owner in columns 0 to 19 and the name in 20 to 39, so owner "CUST" with
// name "ORDERS" has "ORDERS" starting at position 20. It is the only value that always carries the
// name, as the note may differ.
std::vector<std::string> relationFieldValues(const Relationship& r) {
  return {r.owner, r.secondary, r.ownerKey, r.secondaryKey, r.note, padText(r.owner, 20) + padText(r.name, 20)};
}

Relationship relationFromFieldValues(const std::vector<std::string>& values, bool deleted) {
  std::vector<std::string> v = values;
  v.resize(6);
  Relationship r;
  r.deleted = deleted;
  r.owner = trimRight(v[0]);
  r.secondary = trimRight(v[1]);
  r.ownerKey = trimRight(v[2]);
  r.secondaryKey = trimRight(v[3]);
  r.note = trimRight(v[4]);
  // Padding to 40 first matters: substr(20) throws on a string shorter than 20 characters, such as
  // a missing value.
  r.name = trimRight(padText(v[5], 40).substr(20));
  return r;
}

std::string relationSourceText(const std::vector<Relationship>& relationships) {
  std::string out;
  for (const Relationship& r : relationships) {
    if (!out.empty()) out += "\n";
    out += std::string(r.deleted ? "deleted relationship " : "relationship ") + r.name + "\n";
    out += "  owner          " + r.owner + "\n";
    out += "  owner key      " + r.ownerKey + "\n";
    out += "  secondary      " + r.secondary + "\n";
    out += "  secondary key  " + r.secondaryKey + "\n";
    if (r.note != r.name) out += "  note           " + r.note + "\n";
  }
  return out;
}

}  // namespace kl::design
