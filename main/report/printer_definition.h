#pragma once
// The printer definition file KL.PRS: one 1000-byte record per printer type, record n
// at byte (n - 1) x 1000. Fields are fixed texts padded with blanks; codes are sent with
// their trailing blanks removed.
//
//   OFFSET  WIDTH  MEANING
//        0     19  printer name
//       19     10  initialisation code, also the reset at the end of a run
//       29     10  second initialisation code
//       39     10  NLQ off             49  10  NLQ on
//       59     10  page-length prefix
//      124     10  bold on            159  10  bold off
//      194     10  underline on       229  10  underline off
//      334     10  italic on          344  10  italic off
//      950     10  10 cpi             960  10  12 cpi            970  10  17 cpi
//      980     10  6 lpi              990  10  8 lpi
// Bytes 69..123 and the texts beside the listed codes are not read.
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace kl {

inline constexpr const char* kPrinterDefinitionFile = "KL.PRS";
constexpr int kPrinterRecordSize = 1000;

struct PrinterDefinition {
  int type = 1;
  std::string name;
  std::string init, secondInit;
  std::string nlqOff, nlqOn;
  std::string pageLengthPrefix;
  std::string boldOn, boldOff;
  std::string underlineOn, underlineOff;
  std::string italicOn, italicOff;
  std::string cpi10, cpi12, cpi17;
  std::string lpi6, lpi8;

  // Types 7, 8 and 9 speak PCL: the page length goes as digits and "P".
  bool isPcl() const { return type >= 7 && type <= 9; }
};

// The record of the type (a type below 1 is taken as 1); a record the file does not hold
// reads as one without codes. Throws RunTimeError 53 when the file is missing.
PrinterDefinition readPrinterDefinition(FileSystem& files, std::string_view file, int type);

// The codes that set the printer up for a page of pageLength lines: the initialisation
// codes and the page length, and for type 10 the NLQ-off code.
std::string pageSetupCodes(const PrinterDefinition& printer, int pageLength);

}  // namespace kl
