/*
 * Converts menus between fixed-width byte records and MenuRecord. Definitions are only read,
 * through menuFromDefinition; working records go both ways, and decodeMenuRecord and
 * encodeMenuRecord use the same offsets so that each undoes the other. readHeader serves both
 * layouts, told by a HeaderOffsets table where the fields lie. A definition supplies no parent,
 * batch position or links, so these keep their defaults.
 */
#include "main/shell/menu_records.h"

#include <algorithm>

#include "platform/bytes.h"

namespace kl {

namespace {

// Where the menu's own fields lie in each record kind.
struct HeaderOffsets {
  size_t name, style, title, option, password;
};
constexpr HeaderOffsets kDefinitionHeader{3, 23, 36, 66, 83};
// The same fields in the same order as in a definition, each three bytes earlier.
constexpr HeaderOffsets kWorkingHeader{0, 20, 33, 63, 80};

// Items of a definition: 70 bytes each from offset 103.
constexpr size_t kDefItems = 103, kDefItemStride = 70, kDefItemAction = 30, kDefItemArgument = 50;

// The rest of a working record.
constexpr size_t kParent = 100, kBatchPosition = 102;
// Items are stored by column: ten texts of 30 bytes fill 104 to 403, then come the actions,
// arguments and links. The last link ends at 804 + 80 = 884, the record length.
constexpr size_t kItemText = 104, kItemAction = 404, kItemArgument = 604, kItemLink = 804;

constexpr size_t kNameWidth = 20, kStyleWidth = 13, kTitleWidth = 30, kOptionWidth = 17, kPasswordWidth = 20;
constexpr size_t kTextWidth = 30, kActionWidth = 20, kArgumentWidth = 20, kLinkWidth = 8;

// The bytes of a field; fewer where the record is short.
std::string field(std::string_view record, size_t offset, size_t width) {
  // substr throws for an offset beyond the end, so a field that is cut off entirely is answered
  // here.
  if (offset >= record.size()) return "";
  return std::string(record.substr(offset, width));
}

// Writes at most width bytes: what a field does not hold stays zero.
void put(std::string& record, size_t offset, std::string_view bytes, size_t width) {
  // Exactly as many bytes are replaced as are written, so the record keeps its length and later
  // offsets stay right.
  record.replace(offset, std::min(bytes.size(), width), bytes.substr(0, width));
}

MenuRecord readHeader(std::string_view r, const HeaderOffsets& at) {
  MenuRecord m;
  m.name = field(r, at.name, kNameWidth);
  m.style = field(r, at.style, kStyleWidth);
  m.title = field(r, at.title, kTitleWidth);
  m.option = field(r, at.option, kOptionWidth);
  m.password = field(r, at.password, kPasswordWidth);
  return m;
}

}  // namespace

MenuRecord menuFromDefinition(std::string_view d) {
  MenuRecord m = readHeader(d, kDefinitionHeader);
  for (int i = 1; i <= kMenuSlots; ++i) {
    // Slot 1 starts at 103 and slot 2 at 173, with its action at 203 and its argument at 223. Slot
    // 9 ends at 733, the record length.
    size_t base = kDefItems + kDefItemStride * static_cast<size_t>(i - 1);
    MenuItem& item = m.items[static_cast<size_t>(i)];
    item.text = field(d, base, kTextWidth);
    item.action = field(d, base + kDefItemAction, kActionWidth);
    item.argument = field(d, base + kDefItemArgument, kArgumentWidth);
  }
  return m;
}

MenuRecord decodeMenuRecord(std::string_view r) {
  MenuRecord m = readHeader(r, kWorkingHeader);
  m.parent = getInteger(r, kParent);
  m.batchPosition = getInteger(r, kBatchPosition);
  // Slot 0 is carried along too, so that its bytes survive a decode and encode.
  for (size_t i = 0; i < m.items.size(); ++i) {
    MenuItem& item = m.items[i];
    item.text = field(r, kItemText + kTextWidth * i, kTextWidth);
    item.action = field(r, kItemAction + kActionWidth * i, kActionWidth);
    item.argument = field(r, kItemArgument + kArgumentWidth * i, kArgumentWidth);
    item.link = field(r, kItemLink + kLinkWidth * i, kLinkWidth);
  }
  return m;
}

std::string encodeMenuRecord(const MenuRecord& m) {
  // Starting from zeros at full length gives put room for every field and fills what short fields
  // leave.
  std::string r(kMenuRecordLength, '\0');
  put(r, kWorkingHeader.name, m.name, kNameWidth);
  put(r, kWorkingHeader.style, m.style, kStyleWidth);
  put(r, kWorkingHeader.title, m.title, kTitleWidth);
  put(r, kWorkingHeader.option, m.option, kOptionWidth);
  put(r, kWorkingHeader.password, m.password, kPasswordWidth);
  put(r, kParent, integerBytes(m.parent), 2);
  put(r, kBatchPosition, integerBytes(m.batchPosition), 2);
  for (size_t i = 0; i < m.items.size(); ++i) {
    const MenuItem& item = m.items[i];
    put(r, kItemText + kTextWidth * i, item.text, kTextWidth);
    put(r, kItemAction + kActionWidth * i, item.action, kActionWidth);
    put(r, kItemArgument + kArgumentWidth * i, item.argument, kArgumentWidth);
    put(r, kItemLink + kLinkWidth * i, item.link, kLinkWidth);
  }
  return r;
}

// Two bytes of number and six zeros make up the 8 bytes of a link.
std::string menuNumberLink(int number) { return integerBytes(number) + std::string(6, '\0'); }

int linkedMenuNumber(const MenuItem& item) { return getInteger(item.link, 0); }

// Both sides of a comparison must pass through here: " Main menu " and "MAIN MENU" then give the
// same key.
std::string matchKey(std::string_view text) { return upperCase(trim(text)); }

}  // namespace kl
