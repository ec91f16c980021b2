#pragma once
// The configuration files KL.C0 (common) and KL.C<terminal> (this workplace): raw bytes,
// read and written field by field; no file is kept open.
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace kl {

inline constexpr const char* kCommonConfigFile = "KL.C0";

enum SettingOffset : int {
  kColourSchemeOffset = 0,
  kScreenSaverOffset = 3,
  kDateOrderOffset = 5,
  kPrinterTypeOffset = 33,
  kPrinterPortOffset = 35,
  kPageLengthOffset = 37,
  kBottomMarginOffset = 39,
  kPaperFeedOffset = 41,
  kDisplayNameOffset = 43,
  kSecondDisplayTextOffset = 63,
  kColourSchemeCopyOffset = 83,
  kDisplayLineOffset = 85,
  kNumberFormatOffset = 165,
  kDateSeparatorOffset = 167,
  kResetFlagOffset = 171,
  kVatRatesOffset = 189,
  kPaperWidthOffset = 229,
  kPaperNameOffset = 237,
  kPrinterOptionOffset = 258,
  kBackupDriveOffset = 268,
  kBackupSetOffset = 269,
  kTopMarginOffset = 293,
  kBorderStyleOffset = 295,
  kUserColoursOffset = 299,
  kAutoDialPortOffset = 333,
  kResetTerminalOffset = 335,
  kResetLoginOffset = 337,
  kRememberedTextOffset = 357,
  kPrinterNameOffset = 385,
  kConfigFileLength = 405,
};

// The bytes at offset; fewer (or none) where the file is shorter or missing.
std::string readSetting(FileSystem& files, std::string_view file, int offset, int width);
// Writes the bytes at offset, creating the file when it is missing.
void writeSetting(FileSystem& files, std::string_view file, int offset, std::string_view bytes);
int readIntegerSetting(FileSystem& files, std::string_view file, int offset);
void writeIntegerSetting(FileSystem& files, std::string_view file, int offset, int value);

}  // namespace kl
