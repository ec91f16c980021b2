/*
 * Parses a field's control line by peeling keywords off the front of the text until what remains
 * is the formula. Each branch sets its control and leaves the unread remainder in after, which
 * becomes the next round's input.
 */
#include "main/entry/field_controls.h"

#include "platform/bytes.h"

namespace kl {

namespace {

// Only the text is folded to upper case, so the keyword must be passed in capitals.
bool startsWith(const std::string& text, std::string_view keyword) {
  return text.size() >= keyword.size() && upperCase(text.substr(0, keyword.size())) == keyword;
}

// The text between the first two double quotes; nothing when there are not two.
bool quotedOperand(const std::string& rest, std::string& text, std::string& after) {
  size_t open = rest.find('"');
  size_t close = open == std::string::npos ? open : rest.find('"', open + 1);
  if (close == std::string::npos) return false;
  text = rest.substr(open + 1, close - open - 1);
  after = rest.substr(close + 1);
  return true;
}

}  // namespace

FieldControls parseControlLine(std::string_view line) {
  FieldControls c;
  std::string rest = trimLeft(line);
  for (;;) {
    std::string after;
    if (startsWith(rest, "GOTO")) {
      // For "GOTO CITY NEXT RETEST" the match is at 9, so the name is "CITY" and parsing resumes
      // at 14 with " RETEST".
      size_t next = upperCase(rest).find(" NEXT", 4);
      if (next == std::string::npos) return c;
      c.gotoName = trim(rest.substr(4, next - 4)).substr(0, 20);
      after = rest.substr(next + 5);
    } else if (startsWith(rest, "START HERE")) {
      c.startHere = true;
      after = rest.substr(10);
    } else if (startsWith(rest, "AUTODIAL")) {
      c.autoDial = true;
      after = rest.substr(8);
    } else if (startsWith(rest, "HELP ")) {
      std::string help;
      if (!quotedOperand(rest.substr(5), help, after)) return c;
      c.helpText = trimRight(help.substr(0, 80));
    } else if (startsWith(rest, "DISABLE ")) {
      // The operand is dropped, but it must be consumed for later keywords to be recognised.
      std::string ignored;
      if (!quotedOperand(rest.substr(8), ignored, after)) return c;
    } else if (startsWith(rest, "CURRENT")) {
      c.current = true;
      after = rest.substr(7);
    } else if (startsWith(rest, "RETEST")) {
      c.retest = true;
      after = rest.substr(6);
    } else {
      c.formula = trimRight(rest);
      return c;
    }
    rest = trimLeft(after);
  }
}

}  // namespace kl
