/*
 * Cuts one printer type's fixed-width record out of the definition file and builds the codes that
 * open a print job from it.
 */
#include "main/report/printer_definition.h"

#include "platform/bytes.h"

namespace kl {

namespace {
constexpr size_t kCodeWidth = 10;
}

PrinterDefinition readPrinterDefinition(FileSystem& files, std::string_view file, int type) {
  PrinterDefinition p;
  p.type = type < 1 ? 1 : type;
  // Type 3 starts at byte 2 x 1000 = 2000.
  std::string record = files.open(file, OpenMode::Read)
                           ->readAt(static_cast<uint64_t>(p.type - 1) * kPrinterRecordSize, kPrinterRecordSize);
  // A field beyond the end of a short record is empty; substr would throw for such an offset.
  auto field = [&record](size_t offset, size_t width = kCodeWidth) {
    return offset < record.size() ? trimRight(std::string_view(record).substr(offset, width)) : std::string();
  };
  p.name = field(0, 19);
  p.init = field(19);
  p.secondInit = field(29);
  p.nlqOff = field(39);
  p.nlqOn = field(49);
  p.pageLengthPrefix = field(59);
  p.boldOn = field(124);
  p.boldOff = field(159);
  p.underlineOn = field(194);
  p.underlineOff = field(229);
  p.italicOn = field(334);
  p.italicOff = field(344);
  p.cpi10 = field(950);
  p.cpi12 = field(960);
  p.cpi17 = field(970);
  p.lpi6 = field(980);
  p.lpi8 = field(990);
  return p;
}

std::string pageSetupCodes(const PrinterDefinition& printer, int pageLength) {
  std::string codes = printer.init + printer.secondInit;
  // For 66 lines a PCL printer gets its prefix and the digits "66P", another printer its prefix
  // and one byte of value 66.
  if (printer.isPcl()) {
    codes += printer.pageLengthPrefix + std::to_string(pageLength) + "P";
  } else if (!printer.pageLengthPrefix.empty()) {
    // The length byte means something only after its prefix; alone it would print.
    codes += printer.pageLengthPrefix + static_cast<char>(pageLength & 0xFF);
  }
  // Comes last, after the initialisation codes.
  if (printer.type == 10) codes += printer.nlqOff;
  return codes;
}

}  // namespace kl
