/*
 * Repairs a data directory in a fixed order: it makes sure nobody else is at work, finishes
 * interrupted work, deletes unfit images, packs forms and lists the directory files anew. The
 * integrity check drives it, supplying the problems with their remedies and the forms that must
 * not be packed. The same check runs again at the end, and that second result alone decides
 * whether the outcome is sound.
 */
#include "tools/kldesign/data_repair.h"

#include <algorithm>
#include <set>

#include "main/shell/terminal_lock.h"
#include "main/storage/directory_files.h"
#include "main/storage/directory_rebuild.h"
#include "main/storage/form_definition.h"
#include "main/storage/form_files.h"
#include "main/storage/pack_form.h"
#include "main/storage/recover_interrupted_work.h"
#include "platform/bytes.h"
#include "tools/kldesign/data_check.h"
#include "tools/kldesign/source_file.h"

namespace kl::design {

namespace {

constexpr const char* kMessageFile = "KL.MSG";

bool contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// A name given on the command line: a base name, or a title BASE.DIR lists.
std::string baseOf(FileSystem& files, const std::string& name) {
  // Titles are tried first, so a name that is both one form's title and another's base name means
  // the titled form.
  if (std::optional<FormDirectoryEntry> entry = findForm(files, name)) return upperCase(trimRight(entry->fileName));
  return upperCase(name);
}

// The bytes after the last whole record go to <base>.CUT (added to what an earlier repair
// kept there), so the pack, which reads whole records only, loses nothing.
void keepCutRecord(FileSystem& files, const std::string& base, std::ostream& out) {
  std::optional<FieldRecords> layout = FormDefinition::readFieldRecords(files, "", base, packDefinitionFile(base));
  std::string data = dataFileName("", base);
  uint64_t size = files.fileSize(data).value_or(0);
  // The length is tested before the remainder is taken, which would otherwise divide by zero. A
  // file that ends on a whole record has nothing to keep.
  if (!layout || layout->recordLength <= 0 || size % uint64_t(layout->recordLength) == 0) return;
  // With records of 100 bytes and a file of 250, whole is 200 and the 50 bytes from there on are
  // the tail.
  uint64_t whole = size - size % uint64_t(layout->recordLength);
  std::string tail = files.open(data, OpenMode::Read)->readAt(whole, size_t(size - whole));
  std::string kept = cutRecordFileName(base);
  std::string before = files.exists(kept) ? files.readWholeFile(kept) : "";
  files.writeWholeFile(kept, before + tail);
  out << data << ": the " << tail.size() << " bytes of the record cut short are kept in " << kept << "\n";
}

}  // namespace

std::string cutRecordFileName(const std::string& base) { return base + ".CUT"; }

RepairOutcome repairDataDirectory(FormStorage& storage, const std::vector<std::string>& forms, std::ostream& out) {
  FileSystem& files = storage.files;
  std::vector<int> running = runningTerminals(files);
  if (!running.empty()) {
    out << "refused: terminal";
    for (int t : running) out << " " << t;
    out << (running.size() == 1 ? " is" : " are") << " working in the directory\n";
    return RepairOutcome::Refused;
  }
  MaintenanceHold maintenance(storage.maintenance);
  // Both refusals return before the first change, so a refused directory is as it was found.
  if (!maintenance.take()) {
    out << "refused: another program is packing or recovering in the directory\n";
    return RepairOutcome::Refused;
  }

  CheckResult before = checkDataDirectory(files);
  if (std::any_of(before.problems.begin(), before.problems.end(),
                  [](const Problem& p) { return p.remedy == Remedy::Recovery; })) {
    recoverInterruptedWork(storage);
    out << "ran the recovery of interrupted work\n";
    // Recovery changes files, so the first list no longer holds; the steps below must work from a
    // fresh one.
    before = checkDataDirectory(files);
  }

  std::vector<std::string> toPack;
  for (const std::string& name : forms) toPack.push_back(baseOf(files, name));
  bool directories = false;
  for (const Problem& p : before.problems) {
    // Forms named by the caller replace those the check found, and problems of other forms then
    // stay for the final report. Images and directory files are dealt with either way.
    if (p.remedy == Remedy::Pack && forms.empty() && !contains(toPack, p.form)) toPack.push_back(p.form);
    if (p.remedy == Remedy::Directories) directories = true;
    if (p.remedy == Remedy::DropImage && files.exists(p.file)) {
      files.remove(p.file);
      out << p.file << ": deleted; the form is prepared afresh when next opened\n";
    }
  }
  for (const std::string& base : toPack) {
    // This applies to forms named by the caller too. The names match because baseOf returns upper
    // case, as the check does.
    if (contains(before.untouchable, base)) {
      out << base << ": left alone, its records cannot all be read\n";
      continue;
    }
    keepCutRecord(files, base, out);
    switch (packForm(storage, PackRequest{base})) {
      case PackResult::Packed: out << base << ": packed, its indexes built afresh\n"; break;
      case PackResult::NothingToPack: out << base << ": nothing to pack (no records or no definition)\n"; break;
      case PackResult::Refused: out << base << ": not packed, its lock was refused\n"; break;
      case PackResult::InUse: out << base << ": not packed, its data file is in use\n"; break;
    }
  }
  // Without the message file the listing is skipped, and the problems it would have mended are
  // reported as left.
  if (directories && files.exists(kMessageFile)) {
    rebuildDirectoryFiles(files, storage.report, kMessageFile);
    out << "listed the directory files anew\n";
  }

  // Refused packs need no bookkeeping of their own, since their problems turn up again here.
  CheckResult after = checkDataDirectory(files);
  for (const Problem& p : after.problems)
    out << "left: " << utf8Text(p.file) << ": " << utf8Text(p.what) << "; " << utf8Text(remedyText(p)) << "\n";
  return after.problems.empty() ? RepairOutcome::Sound : RepairOutcome::Left;
}

}  // namespace kl::design
