/*
 * Checks the definitions read from the source folders against each other and against what the
 * target directory already holds. checkApplication reads the target's three directories once into
 * a Target and passes it, with the Application, through five checks. Forms, procedures and choice
 * lists are looked up in the sources first and in the target second. The first fault ends the run:
 * fail throws a SourceError with source and line. The order matters, since checkNames fills in the
 * titles of input forms and checkLookups relies on relationships that checkRelationships has
 * accepted.
 */
#include "tools/kldesign/application_checks.h"

#include <map>
#include <optional>
#include <set>

#include "main/storage/choice_list_file.h"
#include "main/storage/directory_files.h"
#include "main/storage/form_definition.h"
#include "platform/bytes.h"
#include "platform/code_page.h"
#include "tools/kldesign/application.h"
#include "tools/kldesign/definition_writer.h"

namespace kl::design {

namespace {

struct Target {
  FileSystem& files;
  std::vector<FormDirectoryEntry> forms;
  std::vector<ProcedureDirectoryEntry> procedures;
  std::vector<ChoiceDirectoryEntry> choices;
};

[[noreturn]] void fail(const std::string& source, int line, const std::string& message) {
  throw SourceError(source, line, message);
}

std::string q(std::string_view text) { return quoted(trim(text)); }

// Names are compared in this form, so case and the blanks around them do not matter. Map keys and
// the values looked up in them must both go through it.
std::string key(std::string_view text) { return upperCase(trim(text)); }

// The field names of a form: from its source, or from its definition in the target.
std::optional<std::vector<FieldDefRecord>> fieldsOf(const Application& app, Target& t, const std::string& base) {
  // A form in the sources hides a definition of the same base name in the target. Nothing comes
  // back when neither exists, which the callers report as a missing field.
  if (const FormSource* f = app.formWithBase(base)) return f->definition.fields;
  std::optional<FieldRecords> records = FormDefinition::readFieldRecords(t.files, "", base);
  if (!records) return std::nullopt;
  return records->fields;
}

const FieldDefRecord* fieldNamed(const std::vector<FieldDefRecord>& fields, std::string_view name) {
  for (const FieldDefRecord& f : fields) {
    if (key(f.name) == key(name)) return &f;
  }
  return nullptr;
}

// The base name of the data form with this title, from the sources or the target.
std::optional<std::string> formBase(const Application& app, const Target& t, std::string_view title) {
  if (const FormSource* f = app.formTitled(title)) return f->base;
  for (const FormDirectoryEntry& e : t.forms) {
    if (sameTitle(e.title, title)) return key(e.fileName);
  }
  return std::nullopt;
}

std::optional<std::string> procedureBase(const Application& app, const Target& t, std::string_view title) {
  if (const ProcedureSource* p = app.procedureTitled(title)) return p->base;
  for (const ProcedureDirectoryEntry& e : t.procedures) {
    if (sameTitle(e.title, title)) return key(e.fileName);
  }
  return std::nullopt;
}

// Forms of all kinds share one set of base names, but only data forms need a title of their own. A
// form in the target with the same title is a clash only if its base name differs; with the same
// base name it is this form being defined again.
void checkNames(Application& app, Target& t) {
  std::map<std::string, const FormSource*> bases;
  std::map<std::string, const FormSource*> titles;
  for (FormSource& f : app.forms) {
    // A failed emplace leaves the earlier entry in the map, which is how the message can name the
    // other source.
    if (!bases.emplace(f.base, &f).second) {
      fail(f.sourceName, f.headerLine, "the base name " + f.base + " is also used by " + bases[f.base]->sourceName);
    }
    if (f.kind == FormKind::Input) {
      const ProcedureSource* p = app.procedureWithBase(f.base);
      // An input form goes with the procedure of its base name. The title comes from the
      // procedure's source if there is one, else from the target's procedure directory, and a form
      // without a title of its own takes it over.
      std::optional<std::string> title = p ? std::optional<std::string>(p->title()) : std::nullopt;
      for (const ProcedureDirectoryEntry& e : t.procedures) {
        if (!title && key(e.fileName) == f.base) title = trim(e.title);
      }
      if (!title) fail(f.sourceName, f.headerLine, "there is no procedure " + f.base + " for this input form");
      if (!f.titleGiven) f.definition.title = *title;
      continue;
    }
    if (f.kind != FormKind::Data) continue;
    // Sharing a base name with a procedure is what ties an input form to it, so a data form may
    // not do so, whether the procedure is in the sources or, as tested below, in the target.
    if (app.procedureWithBase(f.base)) {
      fail(f.sourceName, f.headerLine,
           "a procedure is called " + f.base + ", so this form would be its input form; write \"input form " + f.base +
               "\" if it is meant to be");
    }
    if (!titles.emplace(key(f.title()), &f).second) {
      fail(f.sourceName, f.titleLine,
           "the title " + q(f.title()) + " is also the title of " + titles[key(f.title())]->sourceName);
    }
    for (const FormDirectoryEntry& e : t.forms) {
      if (sameTitle(e.title, f.title()) && key(e.fileName) != f.base) {
        fail(f.sourceName, f.titleLine,
             "the title " + q(f.title()) + " is the title of the form " + key(e.fileName) + " in the target directory");
      }
    }
    for (const ProcedureDirectoryEntry& e : t.procedures) {
      if (key(e.fileName) == f.base && !app.procedureWithBase(f.base)) {
        fail(f.sourceName, f.headerLine,
             "the target directory has a procedure " + f.base + ", so this form would be its input form");
      }
    }
  }
  // Procedures have maps of their own, so a form and a procedure may bear the same title.
  std::map<std::string, const ProcedureSource*> procBases, procTitles;
  for (const ProcedureSource& p : app.procedures) {
    if (!procBases.emplace(p.base, &p).second) {
      fail(p.sourceName, p.headerLine, "the base name " + p.base + " is also used by " + procBases[p.base]->sourceName);
    }
    if (!procTitles.emplace(key(p.title()), &p).second) {
      fail(p.sourceName, p.titleLine,
           "the title " + q(p.title()) + " is also the title of " + procTitles[key(p.title())]->sourceName);
    }
    for (const ProcedureDirectoryEntry& e : t.procedures) {
      if (sameTitle(e.title, p.title()) && key(e.fileName) != p.base) {
        fail(p.sourceName, p.titleLine,
             "the title " + q(p.title()) + " is the title of the procedure " + key(e.fileName) +
                 " in the target directory");
      }
    }
  }
  std::map<std::string, const ChoiceSource*> files, choiceTitles;
  static const std::set<std::string> kReserved = {"DEF", "DAT", "PRO", "PPR", "PAK", "LOC", "DIR", "TMP"};
  for (const ChoiceSource& c : app.choices) {
    // The extension is everything after the first dot. One made of digits alone, as in LIST.001,
    // is refused like the reserved ones; a name without an extension passes this test.
    std::string extension =
        c.fileName.find('.') == std::string::npos ? "" : c.fileName.substr(c.fileName.find('.') + 1);
    bool digits = !extension.empty() && extension.find_first_not_of("0123456789") == std::string::npos;
    if (kReserved.count(extension) || digits || c.fileName.rfind("KL.", 0) == 0 || c.fileName == "MENUS.DAT") {
      fail(c.sourceName, c.headerLine, "the file name " + c.fileName + " belongs to the system's own files");
    }
    if (!files.emplace(c.fileName, &c).second) {
      fail(c.sourceName, c.headerLine,
           "the file " + c.fileName + " is also written by " + files[c.fileName]->sourceName);
    }
    std::string title = key(c.list.title);
    if (!choiceTitles.emplace(title, &c).second) {
      fail(c.sourceName, c.titleLine,
           "the title " + q(c.list.title) + " is also the title of " + choiceTitles[title]->sourceName);
    }
    for (const ChoiceDirectoryEntry& e : t.choices) {
      if (sameTitle(e.title, c.list.title) && key(e.fileName) != c.fileName) {
        fail(c.sourceName, c.titleLine,
             "the title " + q(c.list.title) + " is the title of the choice list " + key(e.fileName) +
                 " in the target directory");
      }
    }
  }
}

void checkChoiceFields(const Application& app, Target& t) {
  for (const FormSource& f : app.forms) {
    const auto& fields = f.definition.fields;
    for (size_t i = 0; i < fields.size(); ++i) {
      if (key(fields[i].typeName) != "CHOICE") continue;
      std::string file = key(fields[i].choiceFile);
      std::optional<ChoiceList> list;
      // A list in the sources is checked in place of a file of the same name in the target. An
      // empty list is refused below like a missing one, as it would leave the field nothing to
      // choose.
      if (const ChoiceSource* c = app.choiceListNamed(file))
        list = c->list;
      else
        list = readChoiceList(t.files, file);
      int line = f.fieldLines[i];
      if (!list || list->items.empty()) {
        fail(f.sourceName, line,
             "the choice list " + file + " of field " + q(fields[i].name) +
                 " is neither in the sources nor in the target directory");
      }
      std::set<std::string> items;
      for (const std::string& item : list->items) {
        // Only blanks at the end are free: a choice of 12 characters does not fit a field of
        // length 10, even if it begins with blanks.
        if (static_cast<int>(trimRight(item).size()) > fields[i].length) {
          fail(f.sourceName, line,
               "the choice " + q(item) + " of " + file + " is longer than field " + q(fields[i].name) + " (" +
                   std::to_string(fields[i].length) + ")");
        }
        items.insert(trimRight(item));
      }
      for (const SourceRecord& r : f.records) {
        std::string value = trimRight(r.values[i]);
        // An empty value passes as no choice made; others must match an item exactly, capitals
        // included.
        if (!value.empty() && !items.count(value)) {
          fail(f.sourceName, r.line, "field " + q(fields[i].name) + ": " + q(value) + " is not a choice of " + file);
        }
      }
    }
  }
}

// The system form's fields, from the sources or the target; the build needs it for the
// records of menus and relationships.
std::vector<FieldDefRecord> systemFormFields(const Application& app, Target& t, std::string_view definitionFile,
                                             const std::string& source, const char* what) {
  for (const FormSource& f : app.forms) {
    if (f.kind == FormKind::System && f.definitionFile == definitionFile) {
      if (f.hasRecords) {
        fail(f.sourceName, f.headerLine,
             std::string("the records of this form come from the ") + what +
                 " sources; it cannot hold a records section as well");
      }
      return f.definition.fields;
    }
  }
  if (!t.files.exists(definitionFile)) {
    fail(source, 1,
         std::string(what) + " are records of the system form " + std::string(definitionFile) +
             ", which is neither in the sources nor in the target directory; build the system forms "
             "(data/system) with them or first");
  }
  auto file = t.files.open(definitionFile, OpenMode::Read);
  return readDefinitionFile(*file).fields;
}

void checkLayout(const std::vector<FieldDefRecord>& fields, const std::vector<int>& lengths, std::string_view file,
                 const std::string& source) {
  // The counts are compared first, so lengths[i] is read only when both lists are equally long.
  // Order matters, names and types do not: lengths 8 and 20 in place of 20 and 8 fail.
  bool same = fields.size() == lengths.size();
  for (size_t i = 0; same && i < fields.size(); ++i) same = fields[i].length == lengths[i];
  if (!same) {
    fail(source, 1, "the fields of " + std::string(file) + " do not give the record layout the system reads");
  }
}

void checkMenus(const Application& app, Target& t) {
  if (!app.hasMenus) return;
  checkLayout(systemFormFields(app, t, kMenusDefinition, app.firstMenuSource, "menus"), menuFieldLengths(),
              kMenusDefinition, app.firstMenuSource);
  std::map<std::string, const Menu*> names, passwords;
  for (const Menu& m : app.menus) {
    // A deleted menu still takes up its name, though not its password.
    if (!names.emplace(key(m.name), &m).second) {
      fail(m.sourceName, m.line, "the menu " + q(m.name) + " is defined twice");
    }
    // Only the password of a menu in use reaches the map, because emplace runs last in the
    // condition; the test for an empty map after the loop relies on that. Passwords that differ
    // only in case clash: abc and ABC are both stored as ABC.
    if (!trim(m.password).empty() && !m.deleted && !passwords.emplace(upperCase(m.password), &m).second) {
      fail(m.sourceName, m.line,
           "the password of menu " + q(m.name) + " is also the password of menu " +
               q(passwords[upperCase(m.password)]->name));
    }
  }
  if (passwords.empty()) fail(app.firstMenuSource, 1, "no menu has a password, so nobody could log in");
  // This is a second pass so that an entry may open a menu defined further down.
  for (const Menu& m : app.menus) {
    for (const MenuEntry& item : m.items) {
      // Actions not listed here leave found at true and pass without a check of their argument.
      const std::string& a = item.action;
      bool found = true;
      std::string what;
      if (a == "Data Entry" || a == "Data Browse" || a == "Pack") {
        found = formBase(app, t, item.argument).has_value();
        what = "form";
      } else if (a == "Run Procedure" || a == "Last Output") {
        found = procedureBase(app, t, item.argument).has_value();
        what = "procedure";
      } else if (a == "User Menu") {
        found = names.count(key(item.argument)) > 0;
        what = "menu";
      }
      if (!found) fail(m.sourceName, item.line, "there is no " + what + " " + q(item.argument) + " for " + a);
    }
  }
}

struct Owner {
  std::string title;
  std::string base;  // the form holding the key field (a procedure's input form)
};

void checkRelationships(const Application& app, Target& t) {
  if (!app.hasRelationships) return;
  std::vector<FieldDefRecord> fields =
      systemFormFields(app, t, kRelationDefinition, app.firstRelationSource, "relationships");
  checkLayout(fields, relationFieldLengths(), kRelationDefinition, app.firstRelationSource);
  // checkLayout has to come first: it compares the number of fields before index 5 is read.
  if (key(fields[5].indexed) != "YES") {
    fail(app.firstRelationSource, 1, "field 6 of KL.REL must be indexed: the system finds relationships by it");
  }
  std::set<std::string> keys;
  for (const Relationship& r : app.relationships) {
    // Owner and name together identify a relationship, so two owners may use the same name. A
    // deleted one does not take up the pair, yet its forms and fields are still checked.
    if (!r.deleted && !keys.insert(key(r.owner) + "|" + key(r.name)).second) {
      fail(r.sourceName, r.line, "the relationship " + q(r.name) + " of " + q(r.owner) + " is defined twice");
    }
    std::optional<std::string> owner = formBase(app, t, r.owner);
    // Forms come first, so a title borne by both a form and a procedure means the form. A
    // procedure's base name leads fieldsOf to its input form, whose fields supply the key.
    if (!owner) owner = procedureBase(app, t, r.owner);
    if (!owner) fail(r.sourceName, r.ownerLine, "there is no form or procedure titled " + q(r.owner));
    std::optional<std::vector<FieldDefRecord>> ownerFields = fieldsOf(app, t, *owner);
    if (!ownerFields || !fieldNamed(*ownerFields, r.ownerKey)) {
      fail(r.sourceName, r.ownerKeyLine, q(r.owner) + " has no field " + q(r.ownerKey));
    }
    std::optional<std::string> secondary = formBase(app, t, r.secondary);
    if (!secondary) fail(r.sourceName, r.secondaryLine, "there is no form titled " + q(r.secondary));
    std::optional<std::vector<FieldDefRecord>> secondaryFields = fieldsOf(app, t, *secondary);
    const FieldDefRecord* k = secondaryFields ? fieldNamed(*secondaryFields, r.secondaryKey) : nullptr;
    if (!k) fail(r.sourceName, r.secondaryKeyLine, q(r.secondary) + " has no field " + q(r.secondaryKey));
    if (key(k->indexed) != "YES") {
      fail(r.sourceName, r.secondaryKeyLine,
           "the field " + q(r.secondaryKey) + " of " + q(r.secondary) + " must be indexed: look-ups search its index");
    }
  }
}

// LOOKUP(RELATIONSHIP, FIELD) references of a formula, outside quotes.
std::vector<std::pair<std::string, std::string>> lookupsOf(const std::string& formula) {
  // Positions are found in the upper-case copy but the arguments are cut from the formula itself,
  // which keeps their spelling; this needs both strings to be equally long. LOOKUP(Customer, Name,
  // 1) gives the pair Customer and Name, as the field ends at a second comma.
  std::vector<std::pair<std::string, std::string>> out;
  std::string upper = upperCase(formula);
  bool quoted = false;
  for (size_t i = 0; i < upper.size(); ++i) {
    if (upper[i] == '"') quoted = !quoted;
    if (quoted || upper.compare(i, 6, "LOOKUP") != 0) continue;
    size_t open = upper.find_first_not_of(' ', i + 6);
    if (open == std::string::npos || upper[open] != '(') continue;
    size_t close = upper.find(')', open);
    // Without a closing bracket from here on, no later LOOKUP can have one either.
    if (close == std::string::npos) break;
    std::string args = formula.substr(open + 1, close - open - 1);
    size_t comma = args.find(',');
    // A single argument gives no pair. The scan moves on by one character, so a LOOKUP nested in
    // the arguments is examined too.
    if (comma == std::string::npos) continue;
    std::string field = args.substr(comma + 1);
    field = field.substr(0, field.find(','));
    out.emplace_back(trim(args.substr(0, comma)), trim(field));
  }
  return out;
}

void checkLookups(const Application& app, Target& t) {
  // Without relationship sources the LOOKUPs stay unchecked, even if the target holds
  // relationships.
  if (!app.hasRelationships) return;
  for (const FormSource& f : app.forms) {
    for (const auto& block : f.definition.lineBlocks) {
      for (size_t i = 0; i < block.size(); ++i) {
        for (const auto& [name, field] : lookupsOf(block[i])) {
          const Relationship* rel = nullptr;
          for (const Relationship& r : app.relationships) {
            // A deleted relationship does not satisfy a LOOKUP. Among those in use,
            // checkRelationships has already refused a second one with the same owner and name.
            if (!r.deleted && sameTitle(r.owner, f.title()) && key(r.name) == key(name)) rel = &r;
          }
          if (!rel) {
            fail(f.sourceName, f.fieldLines[i],
                 "LOOKUP(" + toUtf8(name) + ", ...) names no relationship of " + q(f.title()));
          }
          // checkRelationships has already resolved this title to a form, so the fallback is there
          // only to give fieldsOf a value.
          std::optional<std::vector<FieldDefRecord>> secondary =
              fieldsOf(app, t, formBase(app, t, rel->secondary).value_or(""));
          if (!secondary || !fieldNamed(*secondary, field)) {
            fail(f.sourceName, f.fieldLines[i],
                 "LOOKUP(" + toUtf8(name) + ", " + toUtf8(field) + "): " + q(rel->secondary) + " has no field " +
                     q(field));
          }
        }
      }
    }
  }
}

}  // namespace

void checkApplication(Application& app, FileSystem& target) {
  Target t{target, readFormDirectory(target), readProcedureDirectory(target), readChoiceDirectory(target)};
  checkNames(app, t);
  checkChoiceFields(app, t);
  checkMenus(app, t);
  checkRelationships(app, t);
  checkLookups(app, t);
}

}  // namespace kl::design
