/*
 * Sends the lines of a run to the output file, the screen window and the printer, as far as each
 * is in use, and counts down the height left on the page. Control codes, top margins and page
 * breaks wait in two strings, one for the printer and one for the file, until the next line
 * carries them out. start must come first, since the page arithmetic rests on the settings it
 * reads. Odd and even pages are printed in two passes over the same statements, and the even pass
 * adds no lines to the file.
 */
#include "main/report/report_writer.h"

#include <cmath>

#include "main/console/boxes.h"
#include "main/console/centred_text.h"
#include "main/console/system_state.h"
#include "main/shell/procedure_run.h"
#include "platform/bytes.h"
#include "platform/keys.h"

namespace kl {

namespace {

constexpr char kFormFeed = '\f';
constexpr const char* kLineEnd = "\r\n";
constexpr size_t kFileBufferSize = 1 << 16;
constexpr int kAutopauseLines = 21;
constexpr int kWindowTop = 4, kWindowBottom = 24;
constexpr const char* kEvenPagesText = "Press F1 when ready for Even Pages.";
constexpr const char* kLandscapeCode = "\x1b&l1O";
// Sixths and eighths of an inch do not add up exactly in binary: a page of whole lines
// must end on its last line, not one line later.
constexpr double kInchTolerance = 1e-9;

std::string pageBreak() { return kPageBreakLine + kLineEnd; }

// A fraction is dropped first, so 3.7 counts as page 3 and is odd. fmod keeps the sign of its
// first argument, so page -3 gives -1 and needs the second comparison.
bool isOddPage(double page) {
  double parity = std::fmod(std::floor(page), 2.0);
  return parity == 1.0 || parity == -1.0;
}

}  // namespace

ReportWriter::ReportWriter(SystemState& state, ReportContext& context) : state_(state), context_(context) {}

ReportWriter::~ReportWriter() {
  try {
    close();
  } catch (const std::exception&) {
    // Closing after a failure: the failure itself is what the user hears of.
  }
}

std::string ReportWriter::topMarginLines() const {
  std::string lines;
  for (int i = 0; i < settings_.topMargin; ++i) lines += kLineEnd;
  return lines;
}

// Page length and margins count lines of a sixth of an inch, whatever spacing is in force. With 66
// lines, a bottom margin of 6 and a top margin of 3 the result is (60 - 3) / 6 = 9.5 inches: 57
// lines at 6 to the inch, 76 at 8.
double ReportWriter::inchesPerPage() const { return (usableLength_ - settings_.topMargin) / 6.0; }

bool ReportWriter::start(const ReportStart& start) {
  settings_ = readPrinterSettings(state_);
  // Only a printer needs its codes: a run to the screen or the disk goes on without them.
  definitionFile_ = start.printerDefinitionFile;
  printer_ = PrinterDefinition{};
  printer_.type = settings_.type;
  codesRead_ = false;
  if (state_.files.exists(definitionFile_)) readCodes();
  handFed_ = settings_.handFed;
  usableLength_ = settings_.pageLength - settings_.bottomMargin;
  // The first page is as high as every later one: the usable height below the top margin.
  inchesLeft_ = inchesPerPage();
  context_.setPageNumber(1);
  context_.setBottomMargin(inchesLeft_);
  destination_ = start.destination;
  screenWindow_ = start.screenWindow;
  pendingPageText_ = topMarginLines();
  if (!start.outputFile.empty()) {
    state_.files.removeIfExists(start.outputFile);
    file_ = state_.files.open(start.outputFile, OpenMode::Create);
  }
  return destination_ != kOutputToPrinter || openPrinter();
}

void ReportWriter::readCodes() {
  printer_ = readPrinterDefinition(state_.files, definitionFile_, settings_.type);
  codesRead_ = true;
}

// Replaces the waiting string, so codes queued before the port was opened are dropped. Nothing is
// sent yet; the set-up codes go out with the next text for the printer.
bool ReportWriter::openPrinter() {
  if (!codesRead_) readCodes();  // a definition file gone missing is a system file gone missing
  channel_ = PrinterChannel::open(state_, settings_.port);
  if (!channel_) return false;
  printerString_ = pageSetupCodes(printer_, settings_.pageLength) + printer_.cpi10 + printer_.lpi6 + topMarginLines();
  return true;
}

bool ReportWriter::printerAllows() const {
  if (destination_ != kOutputToPrinter || !channel_) return false;
  if (oddEven_ == 1) return isOddPage(context_.pageNumber());
  if (oddEven_ == 2) return !isOddPage(context_.pageNumber());
  return true;
}

void ReportWriter::writeFile(std::string_view bytes) {
  if (!file_) return;
  fileBuffer_ += bytes;
  if (fileBuffer_.size() >= kFileBufferSize) flushFile();
}

void ReportWriter::flushFile() {
  if (!file_ || fileBuffer_.empty()) return;
  file_->write(fileBuffer_);
  fileBuffer_.clear();
}

// The row counter starts at 3, so the first line lands in row 4. Once row 24 is filled the window
// scrolls and further lines stay in that row.
void ReportWriter::showOnScreen(const std::string& text) {
  if (!screenWindow_) return;
  Console& con = state_.console;
  int attribute = state_.colours.defaultText;
  if (screenRow_ >= kWindowBottom) {
    con.scrollUp(kWindowTop, kWindowBottom, attribute);
    screenRow_ = kWindowBottom;
  } else {
    ++screenRow_;
  }
  con.writeAt(screenRow_, 1, std::string_view(text).substr(0, 80), attribute);
}

void ReportWriter::autopause() {
  if (destination_ != kOutputToScreen || !screenWindow_ || context_.pauseMode() != 2) return;
  if (++pauseCount_ < kAutopauseLines) return;
  pauseCount_ = 0;
  Console& con = state_.console;
  con.writeAt(25, 1, "*", state_.colours.statusAlert);
  con.writeAt(25, 2, " Press any key to continue", state_.colours.statusLine);
  if (context_.escapeOn()) con.writeAt(25, 68, "  Esc - Exit", state_.colours.statusLine);
  std::string key = con.waitForKey();
  if (key == key::Esc && context_.escapeOn()) context_.setPauseMode(1);
  con.writeAt(25, 1, std::string(80, ' '), state_.colours.defaultText);
}

// Needs an open channel. A failed send closes the output file as well, so a caller that gets Stop
// must end the run.
ReportFlow ReportWriter::send(const std::string& bytes) {
  if (channel_->send(bytes)) return ReportFlow::Go;
  close();
  return ReportFlow::Stop;
}

ReportFlow ReportWriter::newSheet() {
  std::string key = askForNewSheet(state_, kNewSheetText, state_.colours.firstWindow);
  if (key == key::Esc && context_.escapeOn()) {
    destination_ = kOutputToDisk;
    close();
    return ReportFlow::Stop;
  }
  // Whatever still waits is dropped, control codes included, so that a queued form feed does not
  // push out the sheet just put in.
  printerString_.clear();
  return ReportFlow::Go;
}

void ReportWriter::newPage() {
  inchesLeft_ = inchesPerPage();
  context_.setPageNumber(context_.pageNumber() + 1);
}

ReportFlow ReportWriter::printLine(const ReportLine& line) {
  showOnScreen(line.text);
  autopause();
  // The even pass repeats statements whose lines the odd pass already wrote; writing them again
  // would double them in the file.
  if (oddEven_ != 2) {
    writeFile(pendingPageText_);
    pendingPageText_.clear();
    // For a line of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so an empty line
    // is written.
    writeFile(std::string_view(line.text).substr(0, line.text.find_last_not_of(' ') + 1));
    writeFile(kLineEnd);
  }
  if (printerAllows()) {
    std::string margin = binding_ ? std::string(static_cast<size_t>(bindingMargin_), ' ') : std::string();
    const std::string& printed = line.printerText.empty() ? line.text : line.printerText;
    std::string bytes = printerString_ + margin + trimRight(printed) + kLineEnd;
    printerString_.clear();
    if (send(bytes) == ReportFlow::Stop) return ReportFlow::Stop;
    if (handFed_ && bytes.find(kFormFeed) != std::string::npos && newSheet() == ReportFlow::Stop)
      return ReportFlow::Stop;
  }
  inchesLeft_ -= 1.0 / linesPerInch_;
  if (inchesLeft_ <= kInchTolerance || (handFed_ && inchesLeft_ <= settings_.bottomMargin / 6.0 + kInchTolerance)) {
    newPage();
    if (destination_ == kOutputToPrinter && handFed_ && newSheet() == ReportFlow::Stop) return ReportFlow::Stop;
  }
  context_.setBottomMargin(inchesLeft_);
  return ReportFlow::Go;
}

ReportFlow ReportWriter::lineFeed() {
  if (oddEven_ != 2) writeFile(kLineEnd);
  if (printerAllows()) {
    std::string bytes = printerString_ + kLineEnd;
    printerString_.clear();
    if (send(bytes) == ReportFlow::Stop) return ReportFlow::Stop;
  }
  showOnScreen("");
  // The page is not turned here even when the height left reaches zero or less; the next printLine
  // does that.
  inchesLeft_ -= 1.0 / linesPerInch_;
  context_.setBottomMargin(inchesLeft_);
  return ReportFlow::Go;
}

void ReportWriter::pageFeed() {
  // Must come before newPage, because the page being left decides: in the odd pass, leaving page 1
  // queues a form feed and leaving page 2 does not.
  if (printerAllows()) printerString_ += kFormFeed + topMarginLines();
  // Assigned, not appended: several page feeds without a line between them leave one break in the
  // file, while the printer string collects its form feeds.
  if (oddEven_ != 2) pendingPageText_ = pageBreak() + topMarginLines();
  newPage();
  context_.setBottomMargin(inchesLeft_);
}

void ReportWriter::charactersPerInch(int cpi) {
  printerString_ += cpi == 17 ? printer_.cpi17 : cpi == 12 ? printer_.cpi12 : printer_.cpi10;
  // Keeps the binding margin near half an inch at each pitch: 8/17, 6/12 or 5/10.
  bindingMargin_ = cpi == 17 ? 8 : cpi == 12 ? 6 : 5;
}

void ReportWriter::addCode(PrinterCode code) {
  switch (code) {
    case PrinterCode::BoldOn: printerString_ += printer_.boldOn; break;
    case PrinterCode::BoldOff: printerString_ += printer_.boldOff; break;
    case PrinterCode::ItalicOn: printerString_ += printer_.italicOn; break;
    case PrinterCode::ItalicOff: printerString_ += printer_.italicOff; break;
    case PrinterCode::NlqOn: printerString_ += printer_.nlqOn; break;
    case PrinterCode::NlqOff: printerString_ += printer_.nlqOff; break;
  }
}

void ReportWriter::linesPerInch(int lpi) {
  printerString_ += lpi == 8 ? printer_.lpi8 : printer_.lpi6;
  linesPerInch_ = lpi == 8 ? 8 : 6;
}

void ReportWriter::landscape() {
  if (!printer_.isPcl()) return;
  printerString_ += kLandscapeCode + topMarginLines();
  // A landscapeHeight of 8.25 inches gives 49.5 lines, cut to 49; a bottom margin of 6 leaves 43.
  usableLength_ = static_cast<int>(settings_.landscapeHeight * 6) - settings_.bottomMargin;
  inchesLeft_ = inchesPerPage();
}

PassChange ReportWriter::oddPagePrint(bool forBinding, bool insideFor, int restartAt) {
  if (destination_ != kOutputToPrinter) return {};
  if (insideFor) return {.error = "Illegal within For Loop !"};
  if (oddEven_ == 1) return {.error = "Odd Page printing already engaged !"};
  if (forBinding) binding_ = true;
  oddEven_ = 1;
  restartAt_ = restartAt;
  return {};
}

PassChange ReportWriter::evenPagePrint(bool insideFor) {
  if (destination_ != kOutputToPrinter) return {};
  binding_ = false;
  if (oddEven_ == 0) return {.error = "Must be preceded by \"Odd Page Print\" !"};
  if (insideFor) return {.error = "Illegal within For Loop !"};
  // Going back to restartAt brings the run to this statement a second time, which ends the even
  // pass.
  if (oddEven_ == 2) {
    oddEven_ = 0;
    return {};
  }
  oddEven_ = 2;
  inchesLeft_ = inchesPerPage();
  // Both passes must count pages from the same start, or the even pass would pick the wrong ones.
  context_.setPageNumber(1);
  context_.setBottomMargin(inchesLeft_);
  std::string waiting = std::move(printerString_);
  printerString_.clear();
  // Codes and form feeds left over from the odd pass go out before the user is asked to get the
  // paper ready.
  if (send(waiting) == ReportFlow::Stop) return {.stopped = true};

  Console& con = state_.console;
  std::string covered = con.saveRectangle(6, 5, 12, 75);
  messageBox(state_, 8, 10, 10, 70, state_.colours.firstWindow);
  std::string text = kEvenPagesText;
  con.writeAt(9, centredColumn(text.size()), text, state_.colours.firstWindow);
  con.beep();
  while (con.waitForKey() != key::F1) {
  }
  con.restoreRectangle(6, 5, covered);
  return {.restartAt = restartAt_};
}

ReportFlow ReportWriter::finish() {
  if (!pendingPageText_.empty()) writeFile(pageBreak());
  pendingPageText_.clear();
  ReportFlow flow = ReportFlow::Go;
  if (channel_) {
    bool fed = printerString_.find(kFormFeed) != std::string::npos;
    // Of the waiting codes only a form feed survives, and several shrink to one; the reset takes
    // the place of the rest.
    printerString_ = (fed ? std::string(1, kFormFeed) : std::string()) + printer_.init;
    std::string bytes = std::move(printerString_);
    printerString_.clear();
    flow = send(bytes);
  }
  close();
  return flow;
}

bool ReportWriter::changeDestination(int destination) {
  if (channel_) {
    channel_->close();
    channel_.reset();
  }
  destination_ = destination;
  return destination_ != kOutputToPrinter || openPrinter();
}

void ReportWriter::abandon() {
  if (channel_) channel_->send(std::string(1, kFormFeed));
  close();
}

void ReportWriter::close() {
  // Moving the members out first leaves the writer empty even if a step below throws, so a second
  // close, such as the destructor's, finds nothing to do.
  std::unique_ptr<PrinterChannel> channel = std::move(channel_);
  std::unique_ptr<File> file = std::move(file_);
  std::string buffered = std::move(fileBuffer_);
  fileBuffer_.clear();
  if (channel) channel->close();
  if (file && !buffered.empty()) file->write(buffered);
}

}  // namespace kl
