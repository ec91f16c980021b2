#include "main/admin/file_name_listing.h"

#include <memory>
#include <vector>

#include "main/admin/file_name_lines.h"
#include "main/console/message_file.h"
#include "main/console/system_state.h"
#include "main/report/printer_channel.h"
#include "main/report/printer_definition.h"
#include "main/report/printer_settings.h"
#include "main/text/choice_list.h"

namespace kl {

namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr char kFormFeed = '\f';
// Lines a page loses beside its bottom margin.
constexpr int kPageReserve = 6;

enum ListingText {
  kForms = 1,
  kProcedures = 2,
  kScreen = 4,
  kPrinter = 5,
  kPrinterFile = 7,
  kFormsDirectory = 11,
  kProceduresDirectory = 12,
  kFormsHeading = 13,
  kProceduresHeading = 14,
  kNewSheet = 15,
  kViewerTitle = 16,
  kDeviceFault = 17,
  kOutOfPaper = 18,
  kNoPrinter = 19,
};

// One of two items, over the saved corner of rows 6 to 12; 0 when left without a choice.
int chooseOneOfTwo(SystemState& state, const std::string& first, const std::string& second) {
  ChoiceListResult result = choiceList(state, std::vector<std::string>{first, second},
                                       {.mode = ChoiceMode::NumRun,
                                        .topRow = 7,
                                        .column = 75,
                                        .align = BoxAlign::Right,
                                        .colour = state.colours.overlaidWindow,
                                        .explode = true});
  return result.choice <= 2 ? result.choice : 0;
}

// The printer side of the listing: the set-up codes in front of the first line, a form
// feed in front of the line that starts a page, and a new sheet asked for after a form
// feed when the paper is fed by hand.
class ListingPrinter {
 public:
  ListingPrinter(SystemState& state, const std::vector<std::string>& texts, std::unique_ptr<PrinterChannel> channel)
      : state_(state), texts_(texts), channel_(std::move(channel)) {
    PrinterSettings settings = readPrinterSettings(state);
    PrinterDefinition printer = readPrinterDefinition(state.files, messageLine(texts, kPrinterFile), settings.type);
    waiting_ = pageSetupCodes(printer, settings.pageLength);
    linesPerPage_ = settings.pageLength - (settings.bottomMargin + kPageReserve);
    handFed_ = settings.handFed;
  }

  // False when the user gave up at a printer fault.
  bool print(const std::string& line, bool heading) {
    if (!heading && ++lineCount_ > linesPerPage_) {
      lineCount_ = 1;
      waiting_ += kFormFeed;
    }
    bool newSheet = handFed_ && waiting_.find(kFormFeed) != std::string::npos;
    std::string bytes = waiting_ + line + kLineEnd;
    waiting_.clear();
    if (!channel_->send(bytes)) return false;
    if (newSheet) askForNewSheet(state_, messageLine(texts_, kNewSheet), state_.colours.overlaidWindow);
    return true;
  }

  // The form feed after the closing line, and the end of the job.
  bool finish() { return channel_->send(std::string(1, kFormFeed)) && channel_->close(); }
  bool close() { return channel_->close(); }

 private:
  SystemState& state_;
  const std::vector<std::string>& texts_;
  std::unique_ptr<PrinterChannel> channel_;
  std::string waiting_;
  int linesPerPage_ = 0;
  bool handFed_ = false;
  int lineCount_ = 3;  // the three heading lines
};

constexpr int kHeadingLines = 3;

}  // namespace

std::string fileNameListingFile(const SystemState& state) { return "FORMS.R" + state.terminalId; }

void listFileNames(SystemState& state, const OutputViewer& viewer) {
  const std::vector<std::string> texts = readMessageBlock(state.files, state.messageFileName, kFileListingBlock);
  auto text = [&texts](int k) { return messageLine(texts, k); };
  Console& con = state.console;
  std::string covered = con.saveRectangle(6, 50, 12, 80);
  int what = chooseOneOfTwo(state, text(kForms), text(kProcedures));
  int where = what ? chooseOneOfTwo(state, text(kScreen), text(kPrinter)) : 0;
  con.restoreRectangle(6, 50, covered);
  if (!where) return;
  bool forms = what == 1;

  std::unique_ptr<ListingPrinter> printer;
  if (where == 2) {
    std::unique_ptr<PrinterChannel> channel = PrinterChannel::open(
        state, readPrinterSettings(state).port, {text(kDeviceFault), text(kOutOfPaper), text(kNoPrinter)});
    if (!channel) return;
    printer = std::make_unique<ListingPrinter>(state, texts, std::move(channel));
  }

  const std::string listing = fileNameListingFile(state);
  if (state.files.exists(listing)) state.files.remove(listing);
  std::vector<std::string> lines = fileNameLines(state.files, text(forms ? kFormsDirectory : kProceduresDirectory),
                                                 forms ? ListedDirectory::Forms : ListedDirectory::Procedures,
                                                 text(forms ? kFormsHeading : kProceduresHeading));
  if (lines.empty()) {
    if (printer) printer->close();
    return;
  }
  std::unique_ptr<File> out = state.files.open(listing, OpenMode::Create);
  for (size_t n = 0; n < lines.size(); ++n) {
    out->write(lines[n] + kLineEnd);
    if (printer && !printer->print(lines[n], n < kHeadingLines)) return;
  }
  out.reset();
  if (printer) {
    printer->finish();
    return;
  }
  state.currentTitle = text(kViewerTitle);
  if (viewer) viewer(state, listing, state.currentTitle);
  state.currentTitle.clear();
}

}  // namespace kl
