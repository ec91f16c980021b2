/*
 * Asks for this terminal's printer and page margins in a chain of lists and saves the answers.
 * Printer and port are saved as soon as each is chosen, while the margins and carriage wait for
 * the last answer and are saved together. The bottom margin is asked before the top one because it
 * sets how many top margins are offered.
 */
#include "main/admin/printer_dialog.h"

#include "main/admin/setting_lists.h"
#include "main/console/boxes.h"
#include "main/console/message_file.h"
#include "main/console/system_state.h"
#include "main/shell/settings_change.h"
#include "platform/bytes.h"

namespace kl {

namespace {

// Lines of the printer and paper block.
constexpr int kKeepPrinterLine = 11;
constexpr int kFirstPortLine = 12;
constexpr int kBottomMarginCaptionLine = 14;
constexpr int kCarriageCaptionLine = 15;
constexpr int kMarginLinesBase = 16;  // line 16 + k: k sixths of an inch
constexpr int kFirstCarriageLine = 23;

constexpr const char* kPrinterDefinitionFile = "KL.PRS";
constexpr int kPrinterTypes = 10;
constexpr int kPrinterRecordLength = 1000;
constexpr int kPrinterNameLength = 19;
constexpr int kStoredNameLength = 20;

const char* kTopMarginCaption = " How much top margin is required in printouts? ";

// Blanks columns 11 to 69 first, so nothing of a longer caption stays behind; the cut to 54
// characters ends the text at column 69, short of the box edge at 70.
void showCaption(SystemState& state, const std::string& caption) {
  state.console.writeAt(11, 11, std::string(59, ' '), state.colours.firstWindow);
  state.console.writeAt(11, 16, caption.substr(0, 54), state.colours.firstWindow);
}

}  // namespace

std::vector<std::string> printerItems(SystemState& state, const std::vector<std::string>& texts) {
  std::string definitions;
  if (state.files.exists(kPrinterDefinitionFile)) definitions = state.files.readWholeFile(kPrinterDefinitionFile);
  std::vector<std::string> items;
  for (int t = 1; t <= kPrinterTypes; ++t) {
    size_t at = static_cast<size_t>(t - 1) * kPrinterRecordLength;
    // Type 3 is read at byte 2000. The bounds test gives a blank name when the file is missing or
    // short, where substr would throw for a start past the end.
    std::string name = at < definitions.size() ? definitions.substr(at, kPrinterNameLength) : "";
    items.push_back(padText(std::to_string(t), 4) + padText(name, kStoredNameLength));
  }
  items.push_back(messageLine(texts, kKeepPrinterLine));
  return items;
}

std::vector<std::string> bottomMarginItems(const std::vector<std::string>& texts) {
  std::vector<std::string> items;
  for (int b = 1; b <= 6; ++b) items.push_back(std::to_string(b) + messageLine(texts, kMarginLinesBase + b));
  return items;
}

std::vector<std::string> topMarginItems(const std::vector<std::string>& texts, int bottomMargin) {
  std::vector<std::string> items;
  for (int i = 1; i <= 7 - bottomMargin; ++i)
    items.push_back(std::to_string(i) +
                    lastCharacters(messageLine(texts, kMarginLinesBase - 1 + bottomMargin + i), kStoredNameLength));
  return items;
}

void printerDialog(SystemState& state) {
  std::vector<std::string> texts = readMessageBlock(state.files, state.messageFileName, kPrinterDialogBlock);
  SettingLists lists(state);

  std::vector<std::string> printers = printerItems(state, texts);
  int type = lists.choose(printers, {4, 75, BoxAlign::Right}, readConfig(state, config::printerType));
  // Item 11 and Esc, which arrives as 12, both leave before anything is saved.
  if (type < 1 || type > kPrinterTypes) return;
  std::string name = lastCharacters(printers[static_cast<size_t>(type - 1)], kStoredNameLength);
  if (!saveSettings(state, SettingsChange().set(config::printerType, type).set(config::printerName, name))) return;

  std::vector<std::string> ports = {messageLine(texts, kFirstPortLine), messageLine(texts, kFirstPortLine + 1)};
  lists.restore();
  // Esc does not keep the port in force here: it saves port 1.
  int port = lists.chooseOr(ports, {6, 70, BoxAlign::Right}, readConfig(state, config::printerPort), 1);
  if (!saveSettings(state, SettingsChange().set(config::printerPort, port))) return;

  // The margin questions share one box; each list opens below it.
  lists.restore();
  messageBox(state, 10, 10, 12, 70, state.colours.firstWindow);
  // Kept while the box is still empty, so each later restore removes the last list and caption but
  // leaves the box standing.
  lists.keepScreen();
  ListPlace below{14, 16, BoxAlign::Left};
  showCaption(state, messageLine(texts, kBottomMarginCaptionLine));
  int bottom = lists.chooseOr(bottomMarginItems(texts), below, readConfig(state, config::bottomMargin), 3);
  lists.restore();
  showCaption(state, messageLine(texts, kCarriageCaptionLine));
  std::vector<std::string> carriages = {messageLine(texts, kFirstCarriageLine),
                                        messageLine(texts, kFirstCarriageLine + 1)};
  int carriage = lists.chooseOr(carriages, below, readConfig(state, config::printerOption), 1);
  int top = 0;
  // A bottom margin of 6 uses up the shared lines, so top stays 0 unasked.
  if (bottom != 6) {
    lists.restore();
    showCaption(state, kTopMarginCaption);
    // Items count from 1 and margins from 0: a stored 2 highlights item 3, and choosing that gives
    // 2 again. Esc gives 0.
    top = lists.chooseOr(topMarginItems(texts, bottom), below, readConfig(state, config::topMargin) + 1, 1) - 1;
  }
  saveSettings(state, SettingsChange()
                          .set(config::bottomMargin, bottom)
                          .set(config::printerOption, carriage)
                          .set(config::topMargin, top));
}

}  // namespace kl
