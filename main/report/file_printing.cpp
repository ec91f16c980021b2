/*
 * Prints a file line by line through one printer channel, which shows its own fault boxes; a port
 * that does not open, or a send the user gives up, ends the printing at once.
 */
#include "main/report/file_printing.h"

#include "main/console/system_state.h"
#include "main/report/printer_channel.h"
#include "main/report/printer_definition.h"
#include "main/report/printer_settings.h"
#include "main/report/report_writer.h"
#include "platform/bytes.h"
#include "platform/keys.h"
#include "platform/read_line.h"

namespace kl {

void printTextFile(SystemState& state, const std::string& file, const std::string& printerDefinitionFile) {
  PrinterSettings settings = readPrinterSettings(state);
  PrinterDefinition printer = readPrinterDefinition(state.files, printerDefinitionFile, settings.type);
  std::unique_ptr<PrinterChannel> channel = PrinterChannel::open(state, settings.port);
  if (!channel) return;
  // Held back to go out in one piece with the first line, and emptied after that so that the codes
  // are sent once.
  std::string waiting = pageSetupCodes(printer, settings.pageLength) + printer.cpi10 + printer.lpi6;
  if (state.files.exists(file)) {
    std::unique_ptr<File> in = state.files.open(file, OpenMode::Read);
    while (!in->atEnd()) {
      std::string line = readLine(*in);
      bool pageBreak = line == kPageBreakLine;
      std::string bytes = waiting + (pageBreak ? std::string("\f") : trimRight(line) + "\r\n");
      waiting.clear();
      if (!channel->send(bytes)) return;
      // Asked only after the form feed has gone. Esc leaves at once, without the reset code.
      if (pageBreak && settings.handFed && askForNewSheet(state, kNewSheetText, state.colours.firstWindow) == key::Esc)
        return;
    }
  }
  if (channel->send(printer.init)) channel->close();
}

}  // namespace kl
