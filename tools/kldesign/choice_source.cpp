/*
 * Reads the source of a choice list and encodes the list as the bytes of its file. The parser
 * takes the header first, then one title and one block of items in either order, and sets the
 * count from the items it read.
 */
#include "tools/kldesign/choice_source.h"

#include <algorithm>

#include "platform/bytes.h"
#include "tools/kldesign/definition_writer.h"
#include "tools/kldesign/form_source.h"

namespace kl::design {

// The title and the item count follow the items, so they sit at the end of the file.
std::string encodeChoiceList(const ChoiceList& list) {
  std::string out;
  for (const std::string& item : list.items) out += textLine(item);
  out += padText(list.title, 20);
  out += integerBytes(static_cast<int>(list.items.size()));
  return out;
}

// Only the first item counts: 12 characters give 12, 45 give 30, whatever the later items hold.
int choiceListWidth(const ChoiceList& list) {
  return list.items.empty() ? 0 : std::min<int>(30, static_cast<int>(list.items.front().size()));
}

ChoiceSource parseChoiceSource(const SourceFile& file) {
  ChoiceSource c;
  c.sourceName = file.name();
  const auto& lines = file.lines();
  bool itemsGiven = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const SourceLine& l = lines[i];
    if (isCommentOrBlank(l.text)) continue;
    // A headerLine of 0 means that no header has been read yet.
    if (c.headerLine == 0) {
      if (!startsWithKeyword(l.text, "choices")) file.fail(l.number, "a choice source starts with \"choices FILE\"");
      c.fileName = checkedFileName(file, l.number, afterKeyword(l.text, "choices"));
      c.headerLine = l.number;
    } else if (startsWithKeyword(l.text, "title")) {
      if (c.titleLine) file.fail(l.number, "the title is given twice");
      c.list.title = checkedTitle(file, l.number, afterKeyword(l.text, "title"));
      c.titleLine = l.number;
    } else if (startsWithKeyword(l.text, "items")) {
      if (itemsGiven) file.fail(l.number, "the items are given twice");
      itemsGiven = true;
      std::vector<SourceLine> block;
      // Moving i past the block keeps item lines from being read as directives, so an item may
      // itself begin with "title".
      i = readVerbatimBlock(file, i, "items", block);
      for (const SourceLine& item : block) {
        if (item.text.empty()) file.fail(item.number, "an empty line is no choice item");
        if (item.text.size() > 255) file.fail(item.number, "a choice item holds at most 255 characters");
        c.list.items.push_back(item.text);
      }
    } else {
      file.fail(l.number, "unknown directive " + quoted(trim(l.text)));
    }
  }
  if (c.headerLine == 0) file.fail(1, "a choice source starts with \"choices FILE\"");
  if (!c.titleLine) file.fail(c.headerLine, "the choice list has no title");
  if (c.list.items.empty()) file.fail(c.headerLine, "the choice list has no items (an empty list cannot be opened)");
  c.list.count = static_cast<int>(c.list.items.size());
  return c;
}

}  // namespace kl::design
