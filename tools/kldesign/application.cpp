/*
 * Collects the source files of one build into a single Application and finds its parts by title,
 * base name or file name. readApplication sorts the names in each folder, picks the parser by the
 * file's ending and appends the result to the matching vector; files with other endings are passed
 * over. The look-ups scan these vectors and return a pointer to the first match, or null. The
 * pointers lead into the vectors, so they hold only until a vector grows.
 */
#include "tools/kldesign/application.h"

#include <algorithm>
#include <filesystem>

#include "main/storage/directory_files.h"
#include "platform/bytes.h"

namespace kl::design {

namespace {

template <typename T, typename Key>
const T* findIn(const std::vector<T>& items, Key key) {
  for (const T& item : items) {
    if (key(item)) return &item;
  }
  return nullptr;
}

// The name must be longer than the ending, so a file called just ".form" is not taken for a
// source. The ending has to be given in lower case, as the name is lowered before comparing.
bool hasEnding(const std::string& name, const char* ending) {
  std::string e = ending;
  return name.size() > e.size() && lowerCase(name.substr(name.size() - e.size())) == e;
}

}  // namespace

// Titles find data forms alone, whereas formWithBase looks at forms of every kind.
const FormSource* Application::formTitled(std::string_view title) const {
  return findIn(forms, [&](const FormSource& f) { return f.kind == FormKind::Data && sameTitle(f.title(), title); });
}

const FormSource* Application::formWithBase(std::string_view base) const {
  return findIn(forms, [&](const FormSource& f) { return f.base == upperCase(base); });
}

const ProcedureSource* Application::procedureTitled(std::string_view title) const {
  return findIn(procedures, [&](const ProcedureSource& p) { return sameTitle(p.title(), title); });
}

const ProcedureSource* Application::procedureWithBase(std::string_view base) const {
  return findIn(procedures, [&](const ProcedureSource& p) { return p.base == upperCase(base); });
}

const ChoiceSource* Application::choiceListNamed(std::string_view fileName) const {
  return findIn(choices, [&](const ChoiceSource& c) { return c.fileName == upperCase(trim(fileName)); });
}

Application readApplication(const std::vector<std::string>& folders) {
  Application app;
  for (const std::string& folder : folders) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) throw SourceError(folder, 0, "is not a folder");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
      if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    }
    // The file system returns the entries in no fixed order; sorting makes the result, and with it
    // the first fault reported, repeatable.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      std::string path = (std::filesystem::path(folder) / name).string();
      if (hasEnding(name, ".form")) {
        app.forms.push_back(parseFormSource(SourceFile::read(path)));
      } else if (hasEnding(name, ".proc")) {
        app.procedures.push_back(parseProcedureSource(SourceFile::read(path)));
      } else if (hasEnding(name, ".choice")) {
        app.choices.push_back(parseChoiceSource(SourceFile::read(path)));
      } else if (hasEnding(name, ".menu")) {
        std::vector<Menu> menus = parseMenuSource(SourceFile::read(path));
        // Kept for faults that belong to no single menu. hasMenus is set even when the file yields
        // no menu.
        if (!app.hasMenus) app.firstMenuSource = path;
        app.hasMenus = true;
        app.menus.insert(app.menus.end(), menus.begin(), menus.end());
      } else if (hasEnding(name, ".rel")) {
        std::vector<Relationship> rels = parseRelationSource(SourceFile::read(path));
        if (!app.hasRelationships) app.firstRelationSource = path;
        app.hasRelationships = true;
        app.relationships.insert(app.relationships.end(), rels.begin(), rels.end());
      }
    }
  }
  return app;
}

}  // namespace kl::design
