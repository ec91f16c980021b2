/*
 * Reads a data directory and collects its problems, pairing each with the remedy that fits. A run
 * first takes a snapshot of the file names, which the later steps query, then goes from leftovers
 * and system files to the forms, and last to the directory files and relationships. Within a form
 * the checks build on one another: the definition gives the record length, the records must carry
 * proper marks, and only then are the indexes compared. A form with a damaged definition or
 * doubtful records goes on the untouchable list, which repair consults before it packs.
 */
#include "tools/kldesign/data_check.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <set>

#include "main/admin/relationships.h"
#include "main/console/settings_file.h"
#include "main/storage/directory_files.h"
#include "main/storage/directory_rebuild.h"
#include "main/storage/form_definition.h"
#include "main/storage/form_files.h"
#include "main/storage/form_storage.h"
#include "main/storage/index_check.h"
#include "main/storage/pack_form.h"
#include "main/storage/prepared_image.h"
#include "main/storage/reformat_files.h"
#include "platform/bytes.h"
#include "platform/run_time_error.h"
#include "tools/kldesign/standard_error_report.h"

namespace kl::design {

namespace {

constexpr const char* kMessageFile = "KL.MSG";
constexpr size_t kShownPerKind = 5;  // problems of one kind in one file named one by one

bool isSystemForm(const std::string& base) { return base == kMenusBase || base == kRelationBase; }

std::string definitionOf(const std::string& base) { return packDefinitionFile(base); }

class Checker {
 public:
  explicit Checker(FileSystem& files) : files_(files) {}

  CheckResult run() {
    // This must come first, because has() answers from these names and not from the disk. Before
    // it runs, every file would seem missing.
    for (const DirectoryEntry& e : files_.find("*")) names_.insert(e.name);
    checkLeftovers();
    checkSystemFiles();
    std::set<std::string> forms = formsToCheck();
    for (const std::string& base : forms) checkForm(base);
    checkDirectories();
    checkRelationships();
    // The result is moved out, so a Checker serves for one run only.
    return std::move(result_);
  }

 private:
  void add(std::string file, std::string what, Remedy remedy = Remedy::None, std::string form = {}) {
    result_.problems.push_back({std::move(file), std::move(what), remedy, std::move(form)});
  }

  // Only the name asked for is folded to upper case; the names in the set stay as find returned
  // them.
  bool has(std::string_view name) const { return names_.count(upperCase(name)) > 0; }

  // What a pack, a reformat, a restore or a directory insert leaves while it works; start-up
  // recovery knows each of them.
  void checkLeftovers() {
    for (const std::string& name : names_) {
      std::string kind;
      // The order of the tests decides the wording. The byte 0xFF marks a work file, and a RESTORE
      // or CLEAR prefix is tried before .TMP and .NEW, so a name with both counts as a restore.
      if (name.find('\xFF') != std::string::npos)
        kind = name.rfind("RESTORE", 0) == 0 || name.rfind("CLEAR", 0) == 0 ? "an interrupted restore"
               : name.find(".TMP") != std::string::npos || name.find(".NEW") != std::string::npos
                   ? "an interrupted directory insert"
                   : "an interrupted reformat";
      else if (name.size() > 4 && name.substr(name.size() - 4) == ".PAK")
        kind = "an interrupted pack";
      else if (name == kRecoverInfoFile)
        kind = "an interrupted reformat";
      if (!kind.empty()) add(name, "left by " + kind, Remedy::Recovery);
    }
  }

  void checkSystemFiles() {
    if (!has(kMessageFile)) add(kMessageFile, "the message file is missing");
    for (const std::string& name : names_) {
      // KL.C must be followed by digits alone: "KL.C1" passes, "KL.C" fails the length test and
      // "KL.CX" the digit test.
      bool config =
          name.rfind("KL.C", 0) == 0 && name.size() > 4 && name.find_first_not_of("0123456789", 4) == std::string::npos;
      if (!config) continue;
      uint64_t size = files_.fileSize(name).value_or(0);
      if (size < kConfigFileLength)
        add(name, "the configuration file holds " + std::to_string(size) + " of its " +
                      std::to_string(kConfigFileLength) + " bytes; the settings it lacks read as zero");
    }
  }

  std::set<std::string> formsToCheck() {
    std::set<std::string> forms;
    for (const FormDirectoryEntry& e : readFormDirectory(files_)) {
      std::string base = upperCase(trimRight(e.fileName));
      // An entry without its definition file is reported here and left out of the set, so
      // checkForm is not asked to read it. The set also folds two entries for one file into a
      // single check.
      if (has(definitionFileName("", base))) {
        forms.insert(base);
      } else {
        add(std::string(kFormDirectory),
            "lists \"" + e.title + "\", whose definition " + definitionFileName("", base) + " is missing",
            Remedy::Directories);
      }
    }
    // The menus and relationship forms are added by name, so they are checked whether or not the
    // form directory lists them.
    for (const std::string& base : {std::string(kMenusBase), std::string(kRelationBase)})
      if (has(definitionOf(base))) forms.insert(base);
    return forms;
  }

  void checkForm(const std::string& base) {
    std::string definition = definitionOf(base);
    // Only the two system forms pass their definition's file name outright; other forms pass an
    // empty string.
    FormLoadResult loaded =
        FormDefinition::read(files_, "", base, FormLoadSettings{}, isSystemForm(base) ? definition : std::string());
    if (loaded.failure == FormLoadResult::Failure::MissingChoiceList)
      add(definition, "the choice list of field " + loaded.field +
                          " is missing, so the form does not open and its records were not checked");
    if (!loaded.form) return;
    // This comes before the records are read, since their length and fields come from the
    // definition. The form is marked untouchable so that repair does not pack it by a wrong
    // layout.
    if (loaded.damaged) {
      add(definition, "the definition is damaged: it ends early or its records cannot hold its fields");
      result_.untouchable.push_back(base);
      return;
    }
    const FormDefinition& form = *loaded.form;
    if (!checkData(form)) {
      result_.untouchable.push_back(base);
      return;
    }
    checkIndexes(form);
    // An image is tested only if its file exists, so a form without one is no problem. System
    // forms are passed over.
    if (!isSystemForm(base) && has(preparedImageFileName("", base)) &&
        !readPreparedImage(files_, base, ImagePurpose::EntryScreen, FormLoadSettings{}))
      add(preparedImageFileName("", base), "the prepared image does not match its definition", Remedy::DropImage);
  }

  // False when the records cannot be trusted to a pack.
  bool checkData(const FormDefinition& form) {
    // No data file means no records to doubt, so the form counts as sound. The length test also
    // keeps the loop below from standing still and the remainder from dividing by zero.
    if (!has(form.dataFile) || form.recordLength <= 0) return true;
    std::string data;
    try {
      // The error is caught here so that one unreadable file becomes a problem in the list and the
      // other forms are still checked.
      data = files_.readWholeFile(form.dataFile);
    } catch (const RunTimeError& e) {
      add(form.dataFile, std::string("cannot be read whole (") + e.what() + ")");
      return false;
    }
    size_t length = size_t(form.recordLength);
    bool sound = true;
    size_t strange = 0;
    // Steps over whole records only, looking at the first byte of each; a shorter tail is left to
    // the test after the loop.
    for (size_t r = 0; r + length <= data.size(); r += length) {
      char status = data[r];
      if (status == 'L' || status == 'D') continue;
      sound = false;
      if (++strange <= kShownPerKind)
        add(form.dataFile, "record " + std::to_string(r / length + 1) + " is marked neither live nor deleted");
    }
    if (strange > kShownPerKind)
      add(form.dataFile, "and " + std::to_string(strange - kShownPerKind) + " more records marked neither way");
    // A cut tail does not make the result false, because repair sets those bytes aside before it
    // packs. With records of 64 bytes, a file of 130 has two whole ones, and record 3 is reported
    // with 2 of 64 bytes.
    if (size_t cut = data.size() % length)
      add(form.dataFile,
          "record " + std::to_string(data.size() / length + 1) + " is cut short (" + std::to_string(cut) + " of " +
              std::to_string(length) + " bytes)",
          Remedy::Pack, form.base);
    return sound;
  }

  void checkIndexes(const FormDefinition& form) {
    IndexAgreement agreement = compareIndexes(files_, form);
    // Each item begins with its file name, up to the first space, and the rest is the detail. The
    // limit applies per file and per kind: eight missing keys in one index give five lines and
    // then "3 more".
    auto list = [&](const std::vector<std::string>& items, const std::string& what) {
      std::map<std::string, size_t> perFile;
      for (const std::string& item : items) {
        std::string file = item.substr(0, item.find(' '));
        std::string rest = item.size() > file.size() ? item.substr(file.size() + 1) : "";
        size_t n = ++perFile[file];
        if (n <= kShownPerKind) add(file, what + ": " + rest, Remedy::Pack, form.base);
      }
      for (const auto& [file, n] : perFile)
        if (n > kShownPerKind)
          add(file, what + ": " + std::to_string(n - kShownPerKind) + " more", Remedy::Pack, form.base);
    };
    list(agreement.missing, "a live record's key is missing");
    list(agreement.repeated, "a live record's key is there more than once");
    list(agreement.stale, "a key for a record that is deleted or missing");
    list(agreement.tree, "the tree is unsound");
    list(agreement.counts, "the header's counts are wrong");
    // Fields are numbered from 1, as in the index file names. This finds index files that belong
    // to a field no longer or never indexed, which the comparison above is not asked about.
    for (int f = 1; f <= form.fields.fieldCount(); ++f) {
      std::string file = indexFileName(form.base, f);
      if (!form.fields[f].isIndexed() && has(file))
        add(file, "an index file for field " + form.fields[f].name + ", which is not indexed", Remedy::Pack, form.base);
    }
  }

  // The directory files against what a rebuild would list from the files on disk.
  void checkDirectories() {
    if (!has(kMessageFile)) return;
    for (const DirectoryListing& listing : listDirectoryFiles(files_, kMessageFile)) {
      const std::string& directory = listing.directoryFile;
      // The file name takes 12 bytes, at offset 40 in an entry of the form directory and at 20 in
      // the others.
      size_t nameAt = directory == kFormDirectory ? 40 : 20;
      // Title and file name together identify an entry. Padding and case are dropped, so entries
      // that differ only in these count as the same.
      auto keyOf = [&](const std::string& record) {
        return upperCase(trimRight(record.substr(0, kTitleLength))) + "|" +
               upperCase(trimRight(record.substr(nameAt, 12)));
      };
      std::vector<std::string> stored = readDirectoryRecords(files_, directory, listing.recordLength);
      if (has(directory) && files_.fileSize(directory).value_or(0) % uint64_t(listing.recordLength))
        add(directory, "ends in a partial entry", Remedy::Directories);
      // Each title is compared with the one before it, ignoring case. Equal titles pass, since
      // only a descending pair is out of order.
      for (size_t i = 1; i < stored.size(); ++i)
        if (upperCase(stored[i - 1].substr(0, kTitleLength)) > upperCase(stored[i].substr(0, kTitleLength)))
          add(directory, "entry " + std::to_string(i + 1) + " is out of order", Remedy::Directories);
      // Multisets keep the number of times a key occurs, which the test for repeated entries
      // needs.
      std::multiset<std::string> onDisk, listed;
      for (const std::string& r : listing.records) onDisk.insert(keyOf(r));
      for (const std::string& r : stored) listed.insert(keyOf(r));
      std::set<std::string> told;
      for (const std::string& r : stored) {
        std::string key = keyOf(r), title = trimRight(r.substr(0, kTitleLength));
        // A key is judged at its first entry only, so a title listed three times gives one problem
        // and not three.
        if (!told.insert(key).second) continue;
        // A key may be listed as often as it occurs on disk, and at least once. Listed twice with
        // one file it is a repeat; listed once with no file it passes here and is caught by the
        // next test. That test leaves out form entries, whose missing definitions formsToCheck
        // reports and whose differing titles the loop further down reports.
        if (listed.count(key) > std::max<size_t>(1, onDisk.count(key)))
          add(directory, "lists \"" + title + "\" more than once", Remedy::Directories);
        else if (!onDisk.count(key) && directory != kFormDirectory)
          add(directory, "lists \"" + title + "\", but no file " + trimRight(r.substr(nameAt, 12)) + " has that title",
              Remedy::Directories);
      }
      for (const std::string& r : listing.records) {
        std::string name = trimRight(r.substr(nameAt, 12));
        // A definition beside a procedure of its name is the procedure's input screen,
        // which needs no entry of its own.
        if (directory == kFormDirectory && has(name + ".PRO")) continue;
        if (!listed.count(keyOf(r)))
          add(directory, "does not list \"" + trimRight(r.substr(0, kTitleLength)) + "\" (" + name + ")",
              Remedy::Directories);
      }
      for (const std::string& name : listing.untitled)
        add(name, "too short to carry a title; listing the directories anew deletes it", Remedy::Directories);
    }
    // Form entries whose definition exists but carries another title.
    for (const FormDirectoryEntry& e : readFormDirectory(files_)) {
      std::string definition = definitionFileName("", upperCase(trimRight(e.fileName)));
      uint64_t size = files_.fileSize(definition).value_or(0);
      // A definition ends with its title (20 bytes), options (4) and sequence number (8), so the
      // title starts 32 bytes before the end. A shorter file cannot hold them and is passed over.
      if (size < 32) continue;
      std::string title = trimRight(files_.open(definition, OpenMode::Read)->readAt(size - 32, kTitleLength));
      if (!sameTitle(title, e.title))
        add(std::string(kFormDirectory),
            "lists " + definition + " as \"" + e.title + "\", its title is \"" + title + "\"", Remedy::Directories);
    }
  }

  // Every relationship's secondary form must be a form of the directory.
  void checkRelationships() {
    // Relationships can be read only with both the definition and the data file present; a
    // directory without them has nothing to check.
    if (!has(kRelationDefinition) || !has(dataFileName("", kRelationBase))) return;
    StandardErrorReport report(std::cerr);
    FormStorage storage(files_, report);
    uint64_t size = files_.fileSize(dataFileName("", kRelationBase)).value_or(0);
    FormDefinition relations = relationForm();
    if (relations.recordLength <= 0) return;
    // Records count from 1, and the division leaves out a partial last one. The length test above
    // keeps the divisor positive.
    for (int32_t r = 1; r <= int32_t(size / uint64_t(relations.recordLength)); ++r) {
      // A record that yields no names is skipped, and the loop goes on to the next.
      std::optional<RelationshipNames> names = readRelationship(storage, r);
      if (names && !findForm(files_, names->secondaryTitle))
        add(dataFileName("", kRelationBase), "relationship " + std::to_string(r) + " leads to the form \"" +
                                                 trimRight(names->secondaryTitle) + "\", which BASE.DIR does not list");
    }
  }

  FileSystem& files_;
  std::set<std::string> names_;
  CheckResult result_;
};

}  // namespace

CheckResult checkDataDirectory(FileSystem& files) { return Checker(files).run(); }

std::string remedyText(const Problem& problem) {
  switch (problem.remedy) {
    case Remedy::Recovery: return "kldesign repair (start-up recovery finishes or undoes the work)";
    case Remedy::Pack: return "kldesign repair (packs " + problem.form + ", building its indexes afresh)";
    case Remedy::Directories: return "kldesign repair (lists the directory files anew)";
    case Remedy::DropImage: return "kldesign repair (deletes the image; the form is prepared afresh)";
    case Remedy::None: break;
  }
  return "no automatic repair: mend it by hand or restore it from a backup";
}

}  // namespace kl::design
