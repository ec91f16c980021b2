/*
 * Decodes UTF-8 source text into numbered code page 437 lines and offers the small text helpers
 * for directives. Reading a file passes its bytes to fromText, which splits, decodes, converts and
 * trims line by line. Bad input ends in a SourceError carrying the file name and line, mostly
 * thrown through SourceFile::fail, which does not return. The keyword helpers treat only the space
 * character as a blank, which is enough for these lines because tabs have become spaces by then.
 */
#include "tools/kldesign/source_file.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/bytes.h"
#include "platform/code_page.h"

namespace kl::design {

// The message is built before file is moved into file_, since a base class is initialised ahead of
// the members. rebuildNote in source_writer.cpp cuts this "file:line: " prefix off by its length,
// so the two must change together.
SourceError::SourceError(std::string file, int line, const std::string& message)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + message), file_(std::move(file)), line_(line) {}

namespace {

// Decodes one UTF-8 character at pos; nullopt for a malformed sequence.
std::optional<char32_t> decodeUtf8(std::string_view s, size_t& pos) {
  unsigned char c = static_cast<unsigned char>(s[pos]);
  if (c < 0x80) {
    ++pos;
    return c;
  }
  // The lead byte gives the number of bytes that follow: 110xxxxx one, 1110xxxx two, 11110xxx
  // three. Any other byte from 0x80 up, such as a stray continuation byte, gives 0 and is
  // rejected.
  int extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 0;
  if (extra == 0 || pos + extra >= s.size()) return std::nullopt;
  // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07. For C3 A9 that is 3, and 3
  // shifted by 6 with 0x29 added gives 0xE9.
  char32_t ch = c & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    unsigned char b = static_cast<unsigned char>(s[pos + i]);
    if ((b >> 6) != 2) return std::nullopt;
    ch = (ch << 6) | (b & 0x3F);
  }
  pos += extra + 1;
  return ch;
}

}  // namespace

SourceFile SourceFile::read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SourceError(path, 0, "cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return fromText(path, text.str());
}

SourceFile SourceFile::fromText(std::string name, std::string_view utf8) {
  SourceFile f;
  f.name_ = std::move(name);
  if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
  int number = 0;
  size_t start = 0;
  // A line feed at the very end opens no further line: "a\n" is one line, as is "a".
  while (start < utf8.size()) {
    size_t end = utf8.find('\n', start);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view raw = utf8.substr(start, end - start);
    start = end + 1;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    SourceLine line;
    line.number = ++number;
    size_t pos = 0;
    while (pos < raw.size()) {
      std::optional<char32_t> ch = decodeUtf8(raw, pos);
      if (!ch) f.fail(line.number, "is not valid UTF-8 text");
      // A tab counts as a single blank and is not expanded to a tab stop; hasTab keeps the fact
      // that there was one.
      if (*ch == U'\t') {
        line.hasTab = true;
        line.text += ' ';
        continue;
      }
      std::optional<uint8_t> b = codePageByteOf(*ch);
      if (!b) {
        std::string shown;
        appendUtf8(shown, *ch);
        f.fail(line.number, "the character \"" + shown + "\" does not exist in the PC character set");
      }
      line.text += static_cast<char>(*b);
    }
    line.text = trimRight(line.text);
    f.lines_.push_back(std::move(line));
  }
  return f;
}

void SourceFile::fail(int line, const std::string& message) const { throw SourceError(name_, line, message); }

bool startsWithKeyword(std::string_view text, std::string_view keyword) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  text.remove_prefix(first);
  if (text.size() < keyword.size() || !equalsIgnoringCase(text.substr(0, keyword.size()), keyword)) return false;
  // The keyword "page" matches "  PAGE 1" but not "pages".
  return text.size() == keyword.size() || text[keyword.size()] == ' ';
}

std::string afterKeyword(std::string_view text, std::string_view keyword) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos || !startsWithKeyword(text, keyword)) return "";
  return trim(text.substr(first + keyword.size()));
}

bool isCommentOrBlank(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos || text[first] == '#';
}

std::string lowerCase(std::string_view text) {
  std::string s(text);
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) { return upperCase(a) == upperCase(b); }

std::string utf8Text(std::string_view codePageText) {
  std::string out;
  for (char c : codePageText) {
    if (c == '\n')
      out += c;
    else
      appendUtf8(out, unicodeOf(static_cast<uint8_t>(c)));
  }
  return out;
}

std::string quoted(std::string_view codePageText) { return "\"" + toUtf8(codePageText) + "\""; }

std::vector<std::string> splitWords(std::string_view text) {
  std::vector<std::string> words;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find(' ', pos);
    if (end == std::string_view::npos) end = text.size();
    // Several blanks in a row give an empty stretch, which is no word.
    if (end > pos) words.emplace_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return words;
}

int parseWholeNumber(const SourceFile& file, int line, std::string_view text, std::string_view what, int low,
                     int high) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that does not belong to the number, so the end must be
  // checked too: "12x" is refused. A leading blank, a plus sign and a number too large for int are
  // refused with the same message.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
    file.fail(line, std::string(what) + " must be a whole number, not " + quoted(text));
  }
  if (value < low || value > high) {
    file.fail(line, std::string(what) + " must be from " + std::to_string(low) + " to " + std::to_string(high));
  }
  return value;
}

}  // namespace kl::design
