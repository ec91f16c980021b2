/*
 * Answers a search by one of three routes and hands back one record number. searchRecords turns
 * the field's value into a search value, then lists the file page by page, lists index entries
 * page by page, or scans the file for the next match. Both lists go through browsePages, which
 * needs a walk with begin, next and mark, so file order and index order share the paging code.
 * Only the scan leaves something behind: position_ holds its value, pass and last match, and a
 * later call continues from there. A RunTimeError on the way clears position_ and counts as
 * nothing found.
 */
#include "main/entry/record_search.h"

#include <algorithm>
#include <vector>

#include "main/console/system_state.h"
#include "main/entry/field_editors.h"
#include "main/entry/field_loop.h"
#include "main/storage/form_storage.h"
#include "main/text/choice_list.h"
#include "platform/bytes.h"
#include "platform/keys.h"
#include "platform/run_time_error.h"

namespace kl {

namespace {

constexpr size_t kPageSize = 17;
constexpr size_t kItemWidth = 69;
// Row 25 and the keyboard are looked at every so many records: a scan of a large file is
// not held up by the terminal.
constexpr int32_t kProgressEvery = 64;
const std::string kBrowseHelp = "  PgUp/Dn=Browse";
const std::string kIndexHelp = "  PgUp/Dn=Browse  F3=Mid-Text Search";

struct Listed {
  int32_t record;
  std::string text;
};

struct ListAnswer {
  int32_t record = 0;
  bool midText = false;  // F3 in an index list
};

// A number is turned into its editing text and loses blanks on both sides; a text keeps its
// leading blanks, which belong to the value.
std::string shownValue(const SystemState& state, const FieldDescriptor& field, const std::string& stored) {
  return field.isNumber() ? trim(editTextOf(field, stored, state.settings)) : trimRight(stored);
}

// Draws one page as a choice list and puts rows 3 to 25 back before returning, so a page can be
// shown again at once. The page must not be empty, because items[0] is read.
ChoiceListResult showPage(SystemState& state, const std::vector<Listed>& page, bool browse, const std::string& help,
                          int fieldColumn) {
  std::vector<std::string> items;
  size_t width = 0;
  for (size_t i = 0; i < page.size(); ++i) {
    // The number in front is the position on the page from 1, which is also how browsePages reads
    // the choice.
    std::string item = (padText(std::to_string(i + 1), 4) + page[i].text).substr(0, kItemWidth);
    width = std::max(width, item.size());
    items.push_back(item);
  }
  // The box moves to the left only for a field in the right half of the screen and a short first
  // item. That item is measured here, before the padding makes the items equally wide.
  bool fromLeft = fieldColumn > 40 && items[0].size() < 40;
  for (std::string& item : items) item = padText(item, width);
  Console& console = state.console;
  std::string saved = console.saveRectangle(3, 1, 25, 80);
  ChoiceListResult result = choiceList(state, items,
                                       {.mode = browse ? ChoiceMode::Browse : ChoiceMode::Choice,
                                        .topRow = 3,  // the first item on row 4
                                        .column = fromLeft ? 4 : 75,
                                        .align = fromLeft ? BoxAlign::Left : BoxAlign::Right,
                                        .colour = state.colours.overlaidWindow,
                                        .statusText = browse ? help : ""});
  console.restoreRectangle(3, 1, saved);
  return result;
}

// The records of a list, in the order of the walk: begin() from the start or from a mark
// that mark() gave after a page, next() the following record with the wanted status.
template <typename Walk>
ListAnswer browsePages(SystemState& state, const FieldDescriptor& field, Walk& walk, const std::string& help,
                       bool alwaysBrowse, bool singleDirect) {
  using Mark = decltype(walk.mark());
  std::vector<Mark> starts;  // starts[p - 1]: where page p (from 0) begins
  size_t p = 0;
  for (;;) {
    // Each turn of the loop reads its page anew from its mark, also after a key that changes
    // nothing.
    walk.begin(p == 0 ? nullptr : &starts[p - 1]);
    std::vector<Listed> page;
    Record record;
    while (page.size() < kPageSize) {
      int32_t r = walk.next(record);
      if (!r) break;
      page.push_back({r, shownValue(state, field, record.values[size_t(walk.field - 1)])});
    }
    if (page.empty()) return {};
    // The mark has to be taken before the look-ahead on the next line, which moves the walk on by
    // one record. Taken later, the following page would begin one record too far on.
    Mark after = walk.mark();
    // Only a full page needs the look-ahead: a shorter one already ended because the walk gave 0.
    bool more = page.size() == kPageSize && walk.next(record) != 0;
    // A sole match is returned without showing a list.
    if (p == 0 && singleDirect && page.size() == 1 && !more) return {page[0].record};
    // A last page that is short still pages back.
    bool browse = alwaysBrowse || page.size() == kPageSize || more || p > 0;
    ChoiceListResult result = showPage(state, page, browse, help, field.screenColumn);
    // A choice outside the page falls through to the paging keys below.
    if (result.choice >= 1 && result.choice <= static_cast<int>(page.size()))
      return {page[size_t(result.choice - 1)].record, alwaysBrowse && result.lastKey == key::F3};
    if (result.recordExit == RecordListExit::PageDown && more) {
      // Marks left from an earlier visit to later pages are dropped first. After paging back from
      // page 2 to page 1, starts holds two marks; it is cut to one and the new mark for page 2 is
      // added.
      starts.resize(p);
      starts.push_back(after);
      ++p;
    } else if (result.recordExit == RecordListExit::PageUp) {
      // On the first page PgUp just shows the same page again.
      if (p > 0) --p;
    } else if (result.recordExit != RecordListExit::OtherKey && result.recordExit != RecordListExit::PageDown) {
      return {};  // Esc
    }
  }
}

// File order, the records with the wanted status.
struct FileWalk {
  FormRecords& records;
  int field;
  char status;
  // The next record to read. It moves on before the read, so it serves as the mark without any
  // adjustment.
  int32_t at = 1;
  void begin(const int32_t* mark) { at = mark ? *mark : 1; }
  int32_t mark() const { return at; }
  int32_t next(Record& record) {
    for (int32_t count = records.recordCount(); at <= count;) {
      int32_t r = at++;
      if (records.readRecord(r, record) == status) return r;
    }
    return 0;
  }
};

// Index order: every entry from the first (value BrowseAll), or the keys that match.
struct IndexWalk {
  IndexStore& indexes;
  FormRecords& records;
  int field;
  const FieldDescriptor& descriptor;
  std::string file;
  SearchValue value;
  // Tells step whether its next key search is the opening one (1) or a following one (2). A
  // restored mark lies within a running search, so begin clears it then.
  bool first = true;
  void begin(const IndexCursor* mark) {
    first = mark == nullptr;
    // The cursor belongs to the shared index store, not to this walk, so returning to a page means
    // putting it back there.
    if (mark) indexes.restoreCursor(*mark);
    if (first && value.kind == SearchKind::BrowseAll) indexes.rewindIndex(file, descriptor.length, descriptor.keyClass);
  }
  IndexCursor mark() const { return indexes.cursor(); }
  int32_t next(Record& record) {
    for (;;) {
      int32_t r = step();
      if (r == 0) return 0;
      // An entry whose record is gone or not live means a damaged index: it is passed over.
      if (r > 0 && records.readRecord(r, record) == kLiveRecord) return r;
    }
  }
  int32_t step() {
    int k = descriptor.length;
    if (value.kind == SearchKind::BrowseAll) return indexes.nextEntry(file, k, " ", false);
    bool isFirst = first;
    first = false;
    char matchClass = value.kind == SearchKind::Number ? 'N' : value.kind == SearchKind::Prefix ? 'T' : 'E';
    // A text is cut to the key length: with a length of 5, "johnson" is looked up as "johns". The
    // bytes of a number are passed whole.
    std::string text = value.kind == SearchKind::Number ? value.text : value.text.substr(0, size_t(std::max(k, 0)));
    return indexes.searchKey(file, k, text, isFirst ? 1 : 2, matchClass);
  }
};

}  // namespace

// An invalid current field gives record 0. Otherwise the route depends on the value's kind, on
// whether the field is indexed and on the status viewed.
SearchOutcome RecordSearch::searchRecords(FieldLoop& loop, char viewedStatus, bool firstSearch) {
  FormDefinition& form = loop.form().form;
  int field = loop.current;
  if (field < 1 || field > form.fields.fieldCount()) return {};
  const FieldDescriptor& descriptor = form.fields[field];
  SearchValue value = searchValueOf(descriptor, loop.values.stored[size_t(field - 1)]);
  FormRecords records(storage_.files, form, storage_.indexes);
  try {
    // Continuing needs the same field and status, and a last match still within the file. The
    // value used is the one kept in position_, not the one just read from the field.
    if (!firstSearch && position_.active && position_.scan.field == field && position_.scan.status == viewedStatus &&
        position_.record <= records.recordCount())
      return sequentialSearch(records);
    position_ = {};
    // The index holds live records only: deleted ones are looked for in the file.
    bool indexed = descriptor.isIndexed() && viewedStatus == kLiveRecord;
    if (value.kind == SearchKind::BrowseAll && !indexed) {
      FileWalk walk{records, field, viewedStatus};
      return {browsePages(state_, descriptor, walk, kBrowseHelp, false, false).record};
    }
    if (indexed) {
      IndexBatch batch(storage_.indexes);
      IndexWalk walk{storage_.indexes, records, field, descriptor, form.directory + descriptor.indexFile, value};
      // The list is shown in browse mode even for one page, so that F3 can be reported; a single
      // match for a given value skips the list.
      ListAnswer answer = browsePages(state_, descriptor, walk, kIndexHelp, true, value.kind != SearchKind::BrowseAll);
      if (!answer.midText) return {answer.record};
      // A mid-text search needs a text: a number has no part match, and a browse of everything has
      // nothing to look for.
      if (value.kind == SearchKind::Number || value.kind == SearchKind::BrowseAll) return {};
      // Begins directly with the part-match pass at record 1, and no second pass follows.
      position_ = {RecordScan{field, value, true, viewedStatus}, true, 0, false};
      return sequentialSearch(records);
    }
    // Record 0 makes the scan begin at record 1. Only the text kinds get a part-match pass
    // afterwards.
    position_ = {RecordScan{field, value, false, viewedStatus}, true, 0,
                 value.kind == SearchKind::Prefix || value.kind == SearchKind::Exact};
    return sequentialSearch(records);
  } catch (const RunTimeError&) {
    position_ = {};
    return {};
  }
}

// From the search position to the end of the file, then (text values) the part-match pass
// from record 1.
SearchOutcome RecordSearch::sequentialSearch(FormRecords& records) {
  Console& console = state_.console;
  std::string row25 = console.saveRectangle(25, 1, 25, 80);
  for (;;) {
    std::string label = position_.scan.partMatch ? "Searching for Part Match - Record" : "Non Indexed Search - Record";
    console.writeAt(25, 1, padText(label, 72) + "Esc Exit", state_.colours.statusLine);
    int32_t from = position_.record + 1;
    ScanProgress progress = [&](int32_t r) {
      // True for the first record read and each 64th after it: from record 13, the numbers 13, 77
      // and 141 are shown.
      if ((r - from) % kProgressEvery != 0) return true;
      console.writeAt(25, static_cast<int>(label.size()) + 1, " " + std::to_string(r), state_.colours.statusLine);
      return console.readKey() != key::Esc;
    };
    int32_t found = scanRecords(records, position_.scan, from, progress);
    // Esc leaves position_ as it was, so a continued search begins again at the same record in the
    // same pass.
    if (found == kScanStopped) {
      console.restoreRectangle(25, 1, row25);
      return {};
    }
    if (found > 0) {
      position_.record = found;
      console.restoreRectangle(25, 1, row25);
      return {found, true};
    }
    // The second pass happens once, since its flag is cleared here. It can return a record the
    // first pass already gave: "an*" finds "ananas" at its start and again from the second
    // character on.
    if (!position_.secondPassFollows) break;
    position_.scan.partMatch = true;
    position_.secondPassFollows = false;
    position_.record = 0;
  }
  // Both passes are used up, so the next search starts afresh instead of continuing.
  position_ = {};
  console.restoreRectangle(25, 1, row25);
  return {};
}

}  // namespace kl
