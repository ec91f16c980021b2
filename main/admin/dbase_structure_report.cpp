/*
 * Turns a parsed dBASE header into report lines and writes them out as one file. Wording, type
 * names and the list of type letters all come from the message block by fixed position, so the
 * constants below must stay in step with that block. A field's place in the letter list selects
 * its form type and also decides whether its decimals and the closing memo note are shown.
 */
#include "main/admin/dbase_structure_report.h"

#include "platform/bytes.h"

namespace kl {

namespace {

// Lines of the report message block, 0-based.
constexpr size_t kTitle = 0, kHeading = 1, kTypeLetters = 2, kFirstFormType = 3, kInteger = 9, kUnknown = 10,
                 kRecordCount = 11, kFirstExplanation = 12, kExplanationLines = 4, kFirstMemoNote = 16,
                 kMemoNoteLines = 2;
// The letters "CNFDLM": numeric N and F at 1 and 2, memo M at 5.
constexpr size_t kFormTypes = 6, kNumericLetter = 1, kFloatingLetter = 2, kMemoLetter = 5;
constexpr size_t kNameWidth = 12, kTypeWidth = 14, kLengthWidth = 8;

// A line beyond the block reads as empty text, so a short block leaves gaps in the report instead
// of failing. The static string keeps the returned reference valid.
const std::string& line(const std::vector<std::string>& texts, size_t n) {
  static const std::string kNone;
  return n < texts.size() ? texts[n] : kNone;
}

// The position of the field's type letter in the report's list; npos when not listed.
size_t letterOf(const DbaseField& field, const std::vector<std::string>& texts) {
  // A blank type counts as unlisted even if the letter line contains blanks.
  if (field.type == ' ') return std::string::npos;
  return line(texts, kTypeLetters).find(upperCase(std::string(1, field.type))[0]);
}

// The form type that takes a dBASE field: a number without decimals is an INTEGER.
std::string formTypeOf(const DbaseField& field, size_t letter, const std::vector<std::string>& texts) {
  if (letter == std::string::npos || letter >= kFormTypes) return line(texts, kUnknown);
  // Only N is treated this way: F without decimals keeps its own line, 3 + 2 = 5.
  if (letter == kNumericLetter && field.decimals == 0) return line(texts, kInteger);
  return line(texts, kFirstFormType + letter);
}

}  // namespace

std::vector<std::string> dbaseStructureLines(const DbaseHeader& header, std::string_view fileName,
                                             const std::vector<std::string>& texts) {
  std::vector<std::string> lines(3);
  lines.push_back(line(texts, kTitle) + std::string(fileName));
  lines.emplace_back();
  lines.push_back(line(texts, kHeading));
  lines.emplace_back();
  bool memo = false;
  for (const DbaseField& field : header.fields) {
    size_t letter = letterOf(field, texts);
    std::string type = formTypeOf(field, letter, texts);
    // The parts add up to 5 + 12 + 4 + 14 + 5 = 40 characters, so the length starts in column 41.
    std::string text = std::string(5, ' ') + padText(field.name, kNameWidth) + std::string(4, ' ') +
                       padText(type, kTypeWidth) + std::string(5, ' ');
    std::string length = std::to_string(field.length);
    bool number = letter == kNumericLetter || letter == kFloatingLetter;
    // A numeric field of length 10 with 2 decimals shows 10 padded to 8 characters, then 2.
    if (number && field.decimals > 0) length = padText(length, kLengthWidth) + std::to_string(field.decimals);
    lines.push_back(text + length);
    // Gathered over the whole list, so the note appears once however many memo fields there are.
    memo = memo || letter == kMemoLetter;
  }
  lines.emplace_back();
  // This count comes from the file size, so it includes records marked deleted, which the import
  // leaves out.
  lines.push_back(line(texts, kRecordCount) + " " + std::to_string(header.recordCount));
  lines.emplace_back();
  for (size_t i = 0; i < kExplanationLines; ++i) lines.push_back(line(texts, kFirstExplanation + i));
  if (memo) {
    lines.emplace_back();
    for (size_t i = 0; i < kMemoNoteLines; ++i) lines.push_back(line(texts, kFirstMemoNote + i));
  }
  return lines;
}

void writeStructureReport(FileSystem& files, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& text : lines) bytes += text + "\r\n";
  files.removeIfExists(kStructureReportFile);
  files.writeWholeFile(kStructureReportFile, bytes);
}

}  // namespace kl
