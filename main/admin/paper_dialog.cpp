/*
 * Lets the user choose a paper size and then the paper feed. A listed size comes from a table,
 * while the last item opens an editor for a custom one. Length, width and name are saved together,
 * and the feed is asked for only when that worked. The name saved is the tail of the item's text,
 * and comparing it with the items is how the next call finds the size in force.
 */
#include "main/admin/paper_dialog.h"

#include <array>
#include <optional>

#include "main/admin/custom_paper.h"
#include "main/admin/setting_lists.h"
#include "main/console/message_file.h"
#include "main/console/system_state.h"
#include "main/shell/settings_change.h"
#include "platform/bytes.h"

namespace kl {

namespace {

constexpr int kPaperSizes = 10;
constexpr int kOtherItem = 11;
constexpr int kFirstFeedLine = 25;
constexpr size_t kStoredNameLength = 21;
// The trailing blanks matter: the last 21 characters of an item are its stored name, so another
// length would no longer match a saved setting.
const char* kOtherPaper = "11  Other                ";

constexpr std::array<PaperSize, kPaperSizes> kSizes = {{
    {70, 8.25},
    {49, 5.833},
    {99, 11.666},
    {66, 8.5},
    {84, 8.5},
    {49, 11.666},
    {35, 8.25},
    {70, 16.6},
    {51, 11.0},
    {51, 14.0},
}};

}  // namespace

// Item 3 reads index 2, which is 99 and 11.666. A number outside 1 to 10 gets the first size.
PaperSize paperSizeOf(int item) { return kSizes[static_cast<size_t>(item >= 1 && item <= kPaperSizes ? item - 1 : 0)]; }

std::vector<std::string> paperItems(const std::vector<std::string>& texts) {
  std::vector<std::string> items;
  for (int k = 1; k <= kPaperSizes; ++k) items.push_back(messageLine(texts, k));
  items.push_back(kOtherPaper);
  return items;
}

void paperDialog(SystemState& state, const NumberEditors& editors) {
  std::vector<std::string> texts = readMessageBlock(state.files, state.messageFileName, kPrinterDialogBlock);
  SettingLists lists(state);
  std::vector<std::string> items = paperItems(texts);
  std::string current = readConfig(state, config::paperName);
  // Stays 0 when the stored name matches no item.
  int inForce = 0;
  for (size_t k = 0; k < items.size(); ++k)
    if (lastCharacters(items[k], kStoredNameLength) == current) inForce = static_cast<int>(k + 1);
  int item = lists.choose(items, {4, 75, BoxAlign::Right}, inForce);
  if (item < 1 || item > kOtherItem) return;
  std::optional<PaperSize> size;
  if (item == kOtherItem) {
    // Takes the list off the screen before the custom size is edited.
    lists.restore();
    size =
        editCustomPaper(state, {readConfig(state, config::pageLength), readConfig(state, config::paperWidth)}, editors);
  } else {
    size = paperSizeOf(item);
  }
  // No size came back from the custom editor, so nothing is saved and the feed is not asked for.
  if (!size) return;
  const std::string& text = items[static_cast<size_t>(item - 1)];
  std::string name = lastCharacters(text, kStoredNameLength);
  if (!saveSettings(state, SettingsChange()
                               .set(config::pageLength, size->length)
                               .set(config::paperWidth, size->width)
                               .set(config::paperName, name)))
    return;

  std::vector<std::string> feeds = {messageLine(texts, kFirstFeedLine), messageLine(texts, kFirstFeedLine + 1)};
  lists.restore();
  int feed = lists.choose(feeds, {6, 70, BoxAlign::Right}, readConfig(state, config::paperFeed));
  // Leaving this list keeps the old feed, while the paper size saved above stays in force.
  if (feed == 1 || feed == 2) saveSettings(state, SettingsChange().set(config::paperFeed, feed));
}

}  // namespace kl
