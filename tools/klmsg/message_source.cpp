/*
 * Reads one block source line by line and turns it into a MessageBlockSource. parseMessageSource
 * splits the text and feeds the lines to a SourceReader, which collects header values and numbered
 * texts until finish builds the full list of lines. Headers must precede the texts, because an
 * entry is checked against the block's line limit as it is read. A failed check throws through
 * fail, which adds the source's name and, while lines are being read, the line number.
 */
#include "tools/klmsg/message_source.h"

#include <charconv>
#include <filesystem>

#include "platform/code_page.h"

namespace kl {

namespace {

class SourceReader {
 public:
  explicit SourceReader(std::string_view name) { block_.name = std::string(name); }

  void readLine(std::string_view line, int lineNumber) {
    lineNumber_ = lineNumber;
    std::string_view rest = skipBlanks(line);
    if (rest.empty() || rest.front() == '#') return;
    if (isDigit(rest.front())) {
      readEntry(rest);
      return;
    }
    std::string_view keyword = word(rest);
    // The number is read before the keyword is looked up, so an unknown word without a number is
    // reported for the missing number.
    uint64_t value = number(rest, keyword);
    if (!skipBlanks(rest).empty()) fail("unexpected text after \"" + std::string(keyword) + "\"");
    if (!texts_.empty()) fail("\"" + std::string(keyword) + "\" must come before the first text line");
    if (keyword == "offset")
      offset_ = value;
    else if (keyword == "lines")
      block_.fixedLines = static_cast<int>(value);
    else if (keyword == "size")
      block_.fixedSize = value;
    else
      fail("unknown keyword \"" + std::string(keyword) + "\"");
  }

  // Moves the texts and the block out, so a reader can give its result once. Line number 0 makes
  // fail leave the line out, since these checks concern the whole source.
  MessageBlockSource finish() {
    lineNumber_ = 0;
    if (!offset_) fail("no \"offset\" line");
    block_.offset = *offset_;
    checkNamedOffset();
    int count = block_.fixedLines.value_or(texts_.empty() ? 0 : texts_.back().first);
    block_.lines.assign(static_cast<size_t>(count), std::string());
    for (auto& [k, text] : texts_) block_.lines[static_cast<size_t>(k - 1)] = std::move(text);
    return std::move(block_);
  }

 private:
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }
  static bool isBlank(char c) { return c == ' ' || c == '\t'; }

  static std::string_view skipBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    return s;
  }

  // The next word of rest, which then starts after it.
  static std::string_view word(std::string_view& rest) {
    rest = skipBlanks(rest);
    // A quote ends the word as well, so 3"text" reads as the number 3 and leaves the text in rest.
    size_t end = 0;
    while (end < rest.size() && !isBlank(rest[end]) && rest[end] != '"') ++end;
    std::string_view w = rest.substr(0, end);
    rest.remove_prefix(end);
    return w;
  }

  uint64_t number(std::string_view& rest, std::string_view what) {
    std::string_view digits = word(rest);
    uint64_t value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole word must be used up: 12x stops after 12 and fails, as do an empty word, a minus
    // sign and a value too large for 64 bits.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
      fail("\"" + std::string(what) + "\" needs a whole number");
    return value;
  }

  void readEntry(std::string_view rest) {
    uint64_t k = number(rest, "a text line");
    std::optional<uint64_t> pad;
    std::string_view next = skipBlanks(rest);
    if (next.substr(0, 3) == "pad") {
      rest = next.substr(3);
      pad = number(rest, "pad");
    }
    rest = skipBlanks(rest);
    // The last quote closes the text, so quotes inside it need no escape. Position 0 means the
    // opening quote is the only one; "" has its last quote at 1 and gives an empty text.
    size_t close = rest.rfind('"');
    if (rest.empty() || rest.front() != '"' || close == 0)
      fail("line " + std::to_string(k) + " needs its text in double quotes");
    if (!skipBlanks(rest.substr(close + 1)).empty()) fail("text after the closing double quote");
    if (k < 1) fail("line numbers start at 1");
    // A repeated number fails here too.
    if (!texts_.empty() && static_cast<int>(k) <= texts_.back().first)
      fail("line " + std::to_string(k) + " comes after line " + std::to_string(texts_.back().first));
    if (block_.fixedLines && static_cast<int>(k) > *block_.fixedLines)
      fail("line " + std::to_string(k) + " is beyond the block's " + std::to_string(*block_.fixedLines) + " lines");
    std::string text = codePageText(rest.substr(1, close - 1));
    // The width counts code page bytes, after the conversion: pad 10 with the text AB adds eight
    // blanks.
    if (pad) {
      if (text.size() > *pad)
        fail("line " + std::to_string(k) + " is " + std::to_string(text.size()) + " characters, wider than pad " +
             std::to_string(*pad));
      text.resize(*pad, ' ');
    }
    texts_.emplace_back(static_cast<int>(k), std::move(text));
  }

  std::string codePageText(std::string_view utf8) {
    std::string text = fromUtf8(utf8);
    // A character without a code page byte comes back as '?', so the round trip differs.
    if (toUtf8(text) != utf8) fail("a character that code page 437 does not have");
    // Either one would break the line inside the text and shift the block's later lines.
    if (text.find_first_of("\r\n") != std::string::npos) fail("a text may not hold CR or LF");
    return text;
  }

  // A source named after its offset ("20333-entry-screen.txt") must say the same offset.
  void checkNamedOffset() {
    std::string stem = std::filesystem::path(block_.name).stem().string();
    size_t digits = 0;
    while (digits < stem.size() && isDigit(stem[digits])) ++digits;
    // A name that does not start with a digit is not checked.
    if (digits > 0 && std::stoull(stem.substr(0, digits)) != block_.offset)
      fail("the file name names offset " + stem.substr(0, digits) + " but the block says " +
           std::to_string(block_.offset));
  }

  [[noreturn]] void fail(const std::string& what) const {
    std::string where = block_.name;
    if (lineNumber_ > 0) where += ":" + std::to_string(lineNumber_);
    throw MessageSourceError(where + ": " + what);
  }

  MessageBlockSource block_;
  std::optional<uint64_t> offset_;
  std::vector<std::pair<int, std::string>> texts_;
  int lineNumber_ = 0;
};

}  // namespace

MessageBlockSource parseMessageSource(std::string_view name, std::string_view text) {
  SourceReader reader(name);
  int lineNumber = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without LF is still read, and a final LF adds no empty line after it.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    reader.readLine(line, ++lineNumber);
  }
  return reader.finish();
}

}  // namespace kl
