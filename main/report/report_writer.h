#pragma once
// The report of a procedure run. Every report line goes to the output file, to the screen
// window of the run (rows 4 to 24) and, when printing, to the printer; the page accounting
// keeps "Page Number" and "Bottom Margin" (the inches left on the page) current.
//
// Two texts wait for the next line: the printer string (control codes for the printer,
// sent in front of the next line the printer gets, then emptied) and the pending page
// text (top-margin lines or a page break, written to the output file in front of its next
// line, then emptied). Nothing else is sent or written out of turn.
#include <memory>
#include <string>

#include "main/report/printer_channel.h"
#include "main/report/printer_definition.h"
#include "main/report/printer_settings.h"
#include "platform/file_system.h"

namespace kl {

struct SystemState;

// How the output file marks a page break: a form feed and 80 dots (then CR LF).
inline const std::string kPageBreakLine = "\f" + std::string(80, '.');

// What the report reads and keeps current in the run it prints for.
class ReportContext {
 public:
  virtual ~ReportContext() = default;
  virtual double pageNumber() const = 0;
  virtual void setPageNumber(double page) = 0;
  virtual void setBottomMargin(double inches) = 0;
  virtual bool escapeOn() const = 0;
  virtual int pauseMode() const = 0;  // 0 off, 1 PAUSE ON, 2 AUTOPAUSE ON
  virtual void setPauseMode(int mode) = 0;
};

// One line of a report: its text, and the text the printer gets when that differs (with
// underline codes around the values); empty when the printer gets the text.
struct ReportLine {
  std::string text;
  std::string printerText{};
};

// Stop: the user gave up at a printer fault or at the request for a new sheet; the run
// ends quietly.
enum class ReportFlow { Go, Stop };

struct ReportStart {
  int destination = 1;       // 1 screen, 2 printer, 4 disk
  std::string outputFile;    // empty: no output file (a file printed from the viewer)
  bool screenWindow = true;  // the lines are shown in rows 4 to 24
  std::string printerDefinitionFile = kPrinterDefinitionFile;
};

enum class PrinterCode { BoldOn, BoldOff, ItalicOn, ItalicOff, NlqOn, NlqOff };

// What ODD PAGE PRINT and EVEN PAGE PRINT lead to.
struct PassChange {
  std::string error{};   // the statement's error message; empty when none
  int restartAt = 0;     // the even pass starts: the statement to go on with
  bool stopped = false;  // the user gave up at a printer fault
};

class ReportWriter {
 public:
  ReportWriter(SystemState& state, ReportContext& context);
  ~ReportWriter();
  ReportWriter(const ReportWriter&) = delete;
  ReportWriter& operator=(const ReportWriter&) = delete;

  // Reads the printer settings and definition, sets "Page Number" to 1 and "Bottom
  // Margin" to the usable page height, creates the output file and, for the printer,
  // opens the port with the printer's set-up codes waiting. False when the port cannot
  // be found (its message has been shown): the run ends.
  bool start(const ReportStart& start);

  ReportFlow printLine(const ReportLine& line);
  // An empty line without the pending page text and without a change of page.
  ReportFlow lineFeed();
  void pageFeed();
  void charactersPerInch(int cpi);  // 10, 12 or 17
  void addCode(PrinterCode code);
  void setUnderline(bool on) { underline_ = on; }
  void linesPerInch(int lpi);  // 6 or 8
  void manualFeed() { handFed_ = true; }
  void landscape();
  // restartAt: the statement after ODD PAGE PRINT.
  PassChange oddPagePrint(bool forBinding, bool insideFor, int restartAt);
  PassChange evenPagePrint(bool insideFor);

  // The end of a run (and RUN): the page break still owed to the output file, the
  // printer reset; everything closed.
  ReportFlow finish();
  // "Output" assigned: the printer is let go and, for the printer, opened again with its
  // set-up codes. False when the port cannot be found.
  bool changeDestination(int destination);
  // The user stopped the run at a pause: a form feed for the printer, then close.
  void abandon();
  // Closes the output file and the printer without finishing.
  void close();

  int destination() const { return destination_; }
  bool underline() const { return underline_; }
  const PrinterDefinition& printer() const { return printer_; }
  int oddEvenPass() const { return oddEven_; }  // 0 none, 1 odd pages, 2 even pages

 private:
  bool printerAllows() const;
  void readCodes();
  bool openPrinter();
  void writeFile(std::string_view bytes);
  void flushFile();
  void showOnScreen(const std::string& text);
  void autopause();
  // The new sheet of hand-fed paper; Stop when the user gives up.
  ReportFlow newSheet();
  ReportFlow send(const std::string& bytes);
  void newPage();
  double inchesPerPage() const;
  std::string topMarginLines() const;

  SystemState& state_;
  ReportContext& context_;
  PrinterSettings settings_;
  PrinterDefinition printer_;
  std::string definitionFile_;
  bool codesRead_ = false;
  std::unique_ptr<PrinterChannel> channel_;
  std::unique_ptr<File> file_;
  std::string fileBuffer_;
  bool screenWindow_ = true;
  int destination_ = 1;

  std::string printerString_;
  std::string pendingPageText_;
  int usableLength_ = 0;
  double inchesLeft_ = 0;
  int linesPerInch_ = 6;
  int bindingMargin_ = 5;
  bool binding_ = false;
  int oddEven_ = 0;
  int restartAt_ = 0;
  bool underline_ = false;
  bool handFed_ = false;
  int screenRow_ = 3;
  int pauseCount_ = 0;
};

}  // namespace kl
