/*
 * Turns the system's files that are not form data into text: directories, settings, working menus,
 * messages, printer definitions and, as a last resort, any other file. Fixed layouts are driven by
 * tables of name, offset and width, so showing another field mostly means adding a row. The dump
 * functions share no state; each reads through the given FileSystem and returns the finished text,
 * with lines of its own remarks starting with "#". Stored text mostly goes through shown, which
 * makes padding and special characters harmless to the line layout.
 */
#include "tools/kldesign/dump_files.h"

#include <cstdio>

#include "main/console/message_file.h"
#include "main/console/settings_file.h"
#include "main/shell/menu_records.h"
#include "main/storage/directory_files.h"
#include "platform/bytes.h"
#include "tools/kldesign/record_cells.h"

namespace kl::design {

namespace {

// Trailing padding is cut before escaping, and the quotes then mark where the text ends, so an
// empty field appears as "".
std::string shown(std::string_view text) { return "\"" + escapeCellText(trimRight(text)) + "\""; }

std::string number(int value) { return std::to_string(value); }

enum class Kind { Integer, Long, Double, Text };
// The offset counts from 0 at the start of the file. For numbers the width serves only the length
// check in settingValue, because the kind decides how many bytes are decoded; for text it is also
// the length taken.
struct SettingField {
  const char* name;
  int offset;
  Kind kind;
  int width;
};

// The rows are printed in this order, which need not be the order of the offsets. The five VAT
// rates are consecutive 8-byte doubles, hence the steps of 8.
const SettingField kSettings[] = {
    {"colour scheme", kColourSchemeOffset, Kind::Integer, 2},
    {"screen saver (1 on)", kScreenSaverOffset, Kind::Integer, 2},
    {"date order", kDateOrderOffset, Kind::Text, 2},
    {"printer type", kPrinterTypeOffset, Kind::Integer, 2},
    {"printer port (1 LPT1)", kPrinterPortOffset, Kind::Integer, 2},
    {"page length", kPageLengthOffset, Kind::Integer, 2},
    {"bottom margin", kBottomMarginOffset, Kind::Integer, 2},
    {"paper feed (2 manual)", kPaperFeedOffset, Kind::Integer, 2},
    {"display name", kDisplayNameOffset, Kind::Text, 20},
    {"second display text", kSecondDisplayTextOffset, Kind::Text, 20},
    {"colour scheme copy", kColourSchemeCopyOffset, Kind::Integer, 2},
    {"display line", kDisplayLineOffset, Kind::Text, 80},
    {"number format", kNumberFormatOffset, Kind::Integer, 2},
    {"date separator (2 -)", kDateSeparatorOffset, Kind::Integer, 2},
    {"reset flag", kResetFlagOffset, Kind::Integer, 2},
    {"VAT rate 1", kVatRatesOffset, Kind::Double, 8},
    {"VAT rate 2", kVatRatesOffset + 8, Kind::Double, 8},
    {"VAT rate 3", kVatRatesOffset + 16, Kind::Double, 8},
    {"VAT rate 4", kVatRatesOffset + 24, Kind::Double, 8},
    {"VAT rate 5", kVatRatesOffset + 32, Kind::Double, 8},
    {"paper width", kPaperWidthOffset, Kind::Double, 8},
    {"paper name", kPaperNameOffset, Kind::Text, 21},
    {"printer option", kPrinterOptionOffset, Kind::Integer, 2},
    {"backup drive", kBackupDriveOffset, Kind::Text, 1},
    {"backup set", kBackupSetOffset, Kind::Long, 4},
    {"top margin", kTopMarginOffset, Kind::Integer, 2},
    {"border style", kBorderStyleOffset, Kind::Integer, 2},
    {"auto-dial port", kAutoDialPortOffset, Kind::Integer, 2},
    {"reset terminal", kResetTerminalOffset, Kind::Integer, 2},
    {"reset log-in record", kResetLoginOffset, Kind::Integer, 2},
    {"remembered text", kRememberedTextOffset, Kind::Text, 8},
    {"printer name", kPrinterNameOffset, Kind::Text, 20},
};

// The position in this list selects the bytes: entry k is the 2-byte integer at kUserColoursOffset
// + 2 * k, so the last one, k = 16, lies 32 bytes after the first. Reordering the names would
// mislabel the values, and the count 17 is repeated in dumpSettings.
constexpr const char* kUserColours[17] = {"field fg",           "field bg",           "default text fg",
                                          "default text bg",    "first alternate fg", "second alternate fg",
                                          "first window fg",    "first window bg",    "overlaid window fg",
                                          "overlaid window bg", "menu bar fg",        "menu bar bg",
                                          "status line fg",     "status line bg",     "block shading bg",
                                          "shadows fg",         "shadows bg"};

std::string settingValue(std::string_view bytes, int offset, Kind kind, int width) {
  // A file may be shorter than the table expects. The field must lie wholly inside it: a double at
  // offset 100 needs at least 108 bytes, otherwise the note replaces the value and nothing is read
  // past the end.
  if (static_cast<size_t>(offset + width) > bytes.size()) return "(not in the file)";
  switch (kind) {
    case Kind::Integer: return number(getInteger(bytes, offset));
    case Kind::Long: return number(getLong(bytes, offset));
    case Kind::Double: return shortestNumber(getDouble(bytes, offset));
    case Kind::Text: return shown(bytes.substr(offset, width));
  }
  return "";
}

// Offsets count from 0 within one 1000-byte printer record, not within the file.
struct PrinterCode {
  const char* name;
  int offset;
  int width;
};
// dumpPrinterFile cuts these ranges out of a full record, so offset plus width must not exceed
// 1000; the last row, 990 + 10, just reaches it.
const PrinterCode kPrinterCodes[] = {{"initialisation", 19, 10},
                                     {"second initialisation", 29, 10},
                                     {"NLQ off", 39, 10},
                                     {"NLQ on", 49, 10},
                                     {"page-length prefix", 59, 10},
                                     {"bold on", 124, 10},
                                     {"bold off", 159, 10},
                                     {"underline on", 194, 10},
                                     {"underline off", 229, 10},
                                     {"italic on", 334, 10},
                                     {"italic off", 344, 10},
                                     {"10 cpi", 950, 10},
                                     {"12 cpi", 960, 10},
                                     {"17 cpi", 970, 10},
                                     {"6 lpi", 980, 10},
                                     {"8 lpi", 990, 10}};

// Formats up to 16 bytes as address, hexadecimal values and characters. A short last row gets
// three blanks for each missing byte, so 5 bytes are followed by 33 blanks and the character
// column stays aligned.
std::string hexLine(std::string_view bytes, uint64_t at) {
  char text[32];
  std::snprintf(text, sizeof text, "%08llX ", static_cast<unsigned long long>(at));
  std::string line = text;
  std::string chars;
  for (size_t i = 0; i < 16; ++i) {
    if (i < bytes.size()) {
      unsigned char b = static_cast<unsigned char>(bytes[i]);
      std::snprintf(text, sizeof text, " %02X", b);
      line += text;
      // Bytes from 128 up are kept because they are printable in code page 437; control codes, 127
      // and the no-break space 255 become dots.
      chars += b >= 32 && b != 127 && b != 255 ? static_cast<char>(b) : '.';
    } else {
      line += "   ";
    }
  }
  return line + "  " + chars;
}

// A single control byte other than tab, line feed, form feed or carriage return makes the data
// binary. Bytes from 128 up pass, as accented letters and line-drawing characters do in code page
// 437. Empty input is not text.
bool looksLikeText(std::string_view bytes) {
  size_t odd = 0;
  for (char c : bytes) {
    unsigned char b = static_cast<unsigned char>(c);
    if (b < 32 && b != 13 && b != 10 && b != 9 && b != 12) ++odd;
  }
  return !bytes.empty() && odd == 0;
}

}  // namespace

// Lists the decoded entries first, then reads the raw records for a check of their order. A name
// that is neither the form nor the procedure directory is read as the choice directory, so the
// caller must pass only these three.
std::string dumpDirectoryFile(FileSystem& files, const std::string& name) {
  std::string out;
  if (name == kFormDirectory) {
    std::vector<FormDirectoryEntry> entries = readFormDirectory(files);
    out = "# BASE.DIR: " + number(static_cast<int>(entries.size())) + " forms (title | second text | file)\n";
    for (size_t i = 0; i < entries.size(); ++i) {
      const auto& e = entries[i];
      out += number(static_cast<int>(i) + 1) + "  " + shown(e.title) + " | " + shown(e.secondText) + " | " +
             e.fileName + "\n";
    }
  } else if (name == kProcedureDirectory) {
    std::vector<ProcedureDirectoryEntry> entries = readProcedureDirectory(files);
    out = "# PROC.DIR: " + number(static_cast<int>(entries.size())) + " procedures (title | file)\n";
    for (size_t i = 0; i < entries.size(); ++i) {
      out += number(static_cast<int>(i) + 1) + "  " + shown(entries[i].title) + " | " + entries[i].fileName + "\n";
    }
  } else {
    std::vector<ChoiceDirectoryEntry> entries = readChoiceDirectory(files);
    out = "# CHOICES.DIR: " + number(static_cast<int>(entries.size())) + " choice lists (title | file | width)\n";
    for (size_t i = 0; i < entries.size(); ++i) {
      out += number(static_cast<int>(i) + 1) + "  " + shown(entries[i].title) + " | " + entries[i].fileName + " | " +
             number(entries[i].width) + "\n";
    }
  }
  std::string previous;
  // The record length has to match the directory chosen above, since it decides where each record
  // begins.
  for (const std::string& r : readDirectoryRecords(files, name,
                                                   name == kFormDirectory        ? FormDirectoryEntry::kLength
                                                   : name == kProcedureDirectory ? ProcedureDirectoryEntry::kLength
                                                                                 : ChoiceDirectoryEntry::kLength)) {
    // The comparison ignores case and covers the first 20 bytes. Each title is held against its
    // direct predecessor only: for BETA, ALPHA, GAMMA there is one remark, that ALPHA follows
    // BETA.
    std::string title = upperCase(r.substr(0, 20));
    if (!previous.empty() && title < previous)
      out += "# not sorted by title: " + shown(title) + " follows " + shown(previous) + "\n";
    previous = title;
  }
  return out;
}

// Every row of the tables gives a line even when the file is too short, so dumps of different
// configurations can be compared line by line.
std::string dumpSettings(FileSystem& files, const std::string& name) {
  std::string bytes = files.readWholeFile(name);
  std::string out = "# " + name + ": configuration, " + number(static_cast<int>(bytes.size())) + " bytes\n";
  for (const SettingField& f : kSettings) {
    out += std::string(f.name) + ": " + settingValue(bytes, f.offset, f.kind, f.width) + "\n";
  }
  for (int k = 0; k < 17; ++k) {
    out += std::string("colour ") + kUserColours[k] + ": " +
           settingValue(bytes, kUserColoursOffset + 2 * k, Kind::Integer, 2) + "\n";
  }
  return out;
}

std::string dumpWorkingMenus(FileSystem& files, const std::string& name) {
  std::string bytes = files.readWholeFile(name);
  std::string out =
      "# " + name + ": working menus, " + number(static_cast<int>(bytes.size() / kMenuRecordLength)) + " records\n";
  // Only whole records are decoded; leftover bytes at the end are passed over, which agrees with
  // the rounded-down count in the heading.
  for (size_t at = 0; at + kMenuRecordLength <= bytes.size(); at += kMenuRecordLength) {
    MenuRecord m = decodeMenuRecord(std::string_view(bytes).substr(at, kMenuRecordLength));
    out += "\nrecord " + number(static_cast<int>(at / kMenuRecordLength) + 1) + ": " + shown(m.name) + " style " +
           shown(m.style) + " title " + shown(m.title) + " option " + shown(m.option) + " password " +
           shown(m.password) + " parent " + number(m.parent) + " batch position " + number(m.batchPosition) + "\n";
    // Slots are numbered from 1, and the printed number is the slot's own, so skipped empty slots
    // leave gaps. A slot with only a text or only an action is still shown.
    for (int i = 1; i <= kMenuSlots; ++i) {
      const MenuItem& it = m.items[i];
      if (trimRight(it.text).empty() && trimRight(it.action).empty()) continue;
      // The link field has two readings: for a UserMenu action it holds a menu number, otherwise
      // text. Going through c_str() ends that text at its first zero byte.
      std::string link = trimRight(it.action) == action::UserMenu ? "menu " + number(linkedMenuNumber(it))
                                                                  : shown(std::string(it.link.c_str()));
      out += "  " + number(i) + " " + shown(it.text) + " | " + shown(it.action) + " | " + shown(it.argument) + " -> " +
             link + "\n";
    }
  }
  return out;
}

std::string dumpMessageFile(FileSystem& files, const std::string& name) {
  std::string out = "# " + name + ": message file\n";
  // The file is read by the offsets and line counts in kMessageBlocks, so bytes in the gaps
  // between blocks do not appear. Line numbers start again at 1 in each block.
  for (const MessageBlockShape& b : kMessageBlocks) {
    out += "\nblock at " + number(static_cast<int>(b.block)) + ", " + number(b.lines) + " lines\n";
    std::vector<std::string> lines = readMessageBlock(files, name, b.block, b.lines);
    for (size_t i = 0; i < lines.size(); ++i) out += "  " + number(static_cast<int>(i) + 1) + ": " + lines[i] + "\n";
  }
  return out;
}

std::string dumpPrinterFile(FileSystem& files, const std::string& name) {
  std::string bytes = files.readWholeFile(name);
  std::string out = "# " + name + ": printer definitions, " + number(static_cast<int>(bytes.size() / 1000)) + "\n";
  // As with the menus, an incomplete record at the end is neither counted nor shown.
  for (size_t at = 0; at + 1000 <= bytes.size(); at += 1000) {
    std::string_view r = std::string_view(bytes).substr(at, 1000);
    out += "\nprinter " + number(static_cast<int>(at / 1000) + 1) + ": " + shown(r.substr(0, 19)) + "\n";
    for (const PrinterCode& c : kPrinterCodes)
      out += std::string("  ") + c.name + ": " + shown(r.substr(c.offset, c.width)) + "\n";
  }
  return out;
}

// Judges the file by its first 4096 bytes: a program gets one line, text is shown as text,
// anything else in hexadecimal. An empty file gives the heading alone.
std::string dumpOtherFile(FileSystem& files, const std::string& name) {
  uint64_t size = files.fileSize(name).value_or(0);
  std::unique_ptr<File> file = files.open(name, OpenMode::Read);
  std::string head = file->readAt(0, 4096);
  // The literal is split because a hexadecimal escape takes in every hex digit that follows, and
  // the E of "ELF" would be read as part of it.
  if (head.substr(0, 4) ==
      "\x7F"
      "ELF")
    return "# " + name + ": a program, " + std::to_string(size) + " bytes\n";
  std::string out = "# " + name + ": " + std::to_string(size) + " bytes\n";
  if (looksLikeText(head)) {
    // Text of up to 65536 bytes is shown whole, longer text only by its head: of 70000 bytes, 4096
    // appear and the closing line reports 65904 more.
    std::string all = size <= 65536 ? file->readAt(0, size) : head;
    for (char c : all) {
      if (c != '\r') out += c;
    }
    // A last line without a line feed would otherwise run into the closing remark or whatever is
    // printed next.
    if (!out.empty() && out.back() != '\n') out += "\n";
    if (size > 65536) out += "# ... (" + std::to_string(size - head.size()) + " more bytes)\n";
    return out;
  }
  // The head starts at offset 0 of the file, so the position in it is also the address printed. A
  // full head makes 256 rows.
  for (size_t at = 0; at < head.size(); at += 16) out += hexLine(std::string_view(head).substr(at, 16), at) + "\n";
  if (size > head.size()) out += "# ... (" + std::to_string(size - head.size()) + " more bytes)\n";
  return out;
}

}  // namespace kl::design
