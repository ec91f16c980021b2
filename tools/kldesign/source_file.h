#pragma once
// A source file of the designer: UTF-8 text turned into code page 437 lines, each
// remembering its line number, so that every error can name the file and line.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kl::design {

class SourceError : public std::runtime_error {
 public:
  SourceError(std::string file, int line, const std::string& message);
  const std::string& file() const { return file_; }
  int line() const { return line_; }

 private:
  std::string file_;
  int line_;
};

struct SourceLine {
  int number = 0;    // 1-based line in the file
  std::string text;  // code page 437 bytes, line end removed, trailing blanks removed
  bool hasTab = false;
};

class SourceFile {
 public:
  // Reads a file; a character without a code page 437 byte is an error of its line.
  static SourceFile read(const std::string& path);
  static SourceFile fromText(std::string name, std::string_view utf8);

  const std::string& name() const { return name_; }
  const std::vector<SourceLine>& lines() const { return lines_; }
  [[noreturn]] void fail(int line, const std::string& message) const;

 private:
  std::string name_;
  std::vector<SourceLine> lines_;
};

// Directive helpers. A keyword is one or more words compared without regard to case; it
// matches at the start of the text when followed by a blank or the end.
bool startsWithKeyword(std::string_view text, std::string_view keyword);
// The text after the keyword, blanks around it removed; empty when the keyword is absent.
std::string afterKeyword(std::string_view text, std::string_view keyword);
bool isCommentOrBlank(std::string_view text);
std::string lowerCase(std::string_view text);
bool equalsIgnoringCase(std::string_view a, std::string_view b);
// Code page 437 text of several lines as UTF-8, its line feeds kept (every other byte as
// the character it shows).
std::string utf8Text(std::string_view codePageText);
// Code page 437 text for display in messages (UTF-8, in double quotes).
std::string quoted(std::string_view codePageText);

// The words of a text, split at blanks.
std::vector<std::string> splitWords(std::string_view text);

// Whole numbers of a directive; reports the line's error when the text is not one.
int parseWholeNumber(const SourceFile& file, int line, std::string_view text, std::string_view what, int low, int high);

}  // namespace kl::design
