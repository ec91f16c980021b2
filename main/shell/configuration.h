#pragma once
// Typed access to the fields of the configuration files. Each field names the file the
// system keeps it in (the common KL.C0 or this workplace's KL.C<terminal>); a value read
// from outside its range is taken as its rule says, and the file itself is left alone.
// Every access opens the file, reads or writes the field and closes it again.
#include <string>
#include <string_view>

#include "main/console/settings_file.h"

namespace kl {

struct SystemState;

enum class ConfigFile { Common, Terminal };

// The name of the file on this terminal: "KL.C0", or "KL.C" + terminal identifier.
std::string configFileName(const SystemState& state, ConfigFile file);

struct IntegerSetting {
  int offset;
  ConfigFile file;
  int (*rule)(int stored) = nullptr;  // maps a stored value onto the field's range
};
struct LongSetting {
  int offset;
  ConfigFile file;
};
struct DoubleSetting {
  int offset;
  ConfigFile file;
};
struct TextSetting {
  int offset;
  int width;
  ConfigFile file;
};

// The range rules.
int borderStyleRule(int stored);   // 1..3, anything else 1
int oneUnlessTwoRule(int stored);  // 2 stays 2, anything else 1
int printerPortRule(int stored);   // 1 stays 1 (LPT1), anything else 2 (LPT2)

namespace config {
inline constexpr IntegerSetting colourScheme{kColourSchemeOffset, ConfigFile::Terminal};
inline constexpr IntegerSetting screenSaver{kScreenSaverOffset, ConfigFile::Terminal};  // 1 on
inline constexpr TextSetting dateOrder{kDateOrderOffset, 2, ConfigFile::Common};        // "UK" or "US"
inline constexpr IntegerSetting printerType{kPrinterTypeOffset, ConfigFile::Terminal};
inline constexpr IntegerSetting printerPort{kPrinterPortOffset, ConfigFile::Terminal, printerPortRule};
inline constexpr IntegerSetting pageLength{kPageLengthOffset, ConfigFile::Terminal};
inline constexpr IntegerSetting bottomMargin{kBottomMarginOffset, ConfigFile::Terminal};
inline constexpr IntegerSetting paperFeed{kPaperFeedOffset, ConfigFile::Terminal};  // 2 manual
inline constexpr IntegerSetting colourSchemeCopy{kColourSchemeCopyOffset, ConfigFile::Terminal};
inline constexpr IntegerSetting numberFormat{kNumberFormatOffset, ConfigFile::Common, oneUnlessTwoRule};
inline constexpr IntegerSetting dateSeparator{kDateSeparatorOffset, ConfigFile::Common, oneUnlessTwoRule};
inline constexpr IntegerSetting resetFlag{kResetFlagOffset, ConfigFile::Common};
inline constexpr DoubleSetting paperWidth{kPaperWidthOffset, ConfigFile::Terminal};
inline constexpr TextSetting paperName{kPaperNameOffset, 21, ConfigFile::Terminal};
inline constexpr IntegerSetting printerOption{kPrinterOptionOffset, ConfigFile::Terminal};
inline constexpr TextSetting backupDrive{kBackupDriveOffset, 1, ConfigFile::Terminal};
inline constexpr LongSetting backupSetNumber{kBackupSetOffset, ConfigFile::Terminal};
inline constexpr IntegerSetting topMargin{kTopMarginOffset, ConfigFile::Terminal};
inline constexpr IntegerSetting borderStyle{kBorderStyleOffset, ConfigFile::Terminal, borderStyleRule};
inline constexpr IntegerSetting autoDialPort{kAutoDialPortOffset, ConfigFile::Terminal, oneUnlessTwoRule};
inline constexpr IntegerSetting resetTerminal{kResetTerminalOffset, ConfigFile::Common};
inline constexpr TextSetting resetLogin{kResetLoginOffset, 20, ConfigFile::Common};
inline constexpr TextSetting printerName{kPrinterNameOffset, 20, ConfigFile::Terminal};

// The remembered text lives in both files: the reset block writes it to the common file,
// a log-in blanks it in the terminal file.
constexpr TextSetting rememberedText(ConfigFile file) { return {kRememberedTextOffset, 8, file}; }
// VAT rate k = 1..5, in percent.
constexpr DoubleSetting vatRate(int k) { return {kVatRatesOffset + 8 * (k - 1), ConfigFile::Common}; }
// User-defined colour k = 1..17 (field fg, field bg, ... shadows bg).
constexpr IntegerSetting userColour(int k) { return {kUserColoursOffset + 2 * (k - 1), ConfigFile::Terminal}; }
}  // namespace config

// Bytes the file does not hold read as zero bytes (texts: as missing characters).
int readConfig(SystemState& state, const IntegerSetting& setting);
int32_t readConfig(SystemState& state, const LongSetting& setting);
double readConfig(SystemState& state, const DoubleSetting& setting);
std::string readConfig(SystemState& state, const TextSetting& setting);

void writeConfig(SystemState& state, const IntegerSetting& setting, int value);
void writeConfig(SystemState& state, const LongSetting& setting, int32_t value);
void writeConfig(SystemState& state, const DoubleSetting& setting, double value);
// The text is cut or padded with blanks to the field's width.
void writeConfig(SystemState& state, const TextSetting& setting, std::string_view text);

// A new workplace starts as a byte-for-byte copy of the common file.
void ensureTerminalFile(SystemState& state);

}  // namespace kl
