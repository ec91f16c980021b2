/*
 * Computes the text functions a formula can call: textFunction picks the case by function number,
 * and the longer ones have a helper of their own. Texts arrive with their double quotes as part of
 * the string, so a function that cuts or pads takes them off first and puts them back with quoted.
 * Numeric results go through computedNumber, while the bare word BLANK answers several kinds of
 * unusable arguments. Nothing is kept from one call to the next.
 */
#include "main/formula/text_functions.h"

#include <algorithm>

#include "main/formula/arithmetic.h"
#include "main/formula/function_names.h"
#include "main/formula/number_text.h"
#include "platform/bytes.h"

namespace kl {

namespace {

std::string unquotedIf(bool condition, const std::string& text) { return condition ? unquoted(text) : text; }

// Functions 50 to 52 take a text as quoted when it ends with a quote.
std::string unquotedIfEndsQuoted(const std::string& text) { return unquotedIf(text.ends_with("\""), text); }

std::string proper(const std::string& text) {
  static const std::string kWordEnds = " .,!?/()[]{}:;\\&\"\r";
  // The first character is copied unchanged: in a quoted text it is the opening quote, and the
  // letter after it then starts a word. The apostrophe is not among the word ends, so "o'neil"
  // gives "O'neil".
  std::string out = text.substr(0, 1);
  bool wordStart = true;
  for (size_t i = 1; i < text.size(); ++i) {
    std::string_view c(&text[i], 1);
    if (kWordEnds.find(text[i]) != std::string::npos) {
      wordStart = true;
      out += c;
    } else {
      out += wordStart ? upperCase(c) : lowerCase(c);
      wordStart = false;
    }
  }
  return out;
}

// The 1-based position of what in text, as the system searched: an empty text to
// search for is found at 1 in any text that is not empty.
size_t position(const std::string& text, const std::string& what) {
  if (what.empty()) return text.empty() ? 0 : 1;
  size_t at = text.find(what);
  return at == std::string::npos ? 0 : at + 1;
}

std::string zeropad(FunctionCall& call) {
  if (call.count() < 3) return "0";
  if (call.isBlank(0)) return "BLANK";
  std::string s = unquotedIfEndsQuoted(call.arg(0));
  if (call.number(1) > 80 || call.number(2) > 80) return "BLANK";
  double width = call.rounded(1), decimals = call.rounded(2);
  size_t point = s.find('.');
  if (point == std::string::npos && decimals > 0) {
    point = s.size();
    s += '.';
  }
  // p counts the characters up to and including the point. For 12.5 with width 5 and 2 decimals, p
  // is 3, one 0 is appended and 5 + 1 - 3 = 3 zeros go in front, giving 00012.50. Decimals beyond
  // those asked for are not cut.
  double p = point == std::string::npos ? static_cast<double>(s.size()) : static_cast<double>(point + 1);
  if (decimals > 0) {
    size_t have = s.size() - point - 1;
    if (have < decimals) s.append(static_cast<size_t>(decimals) - have, '0');
  }
  double zeros = width + (decimals > 0 ? 1 : 0) - p;
  if (zeros > 0) s.insert(0, static_cast<size_t>(zeros), '0');
  return quoted(s);
}

std::string spacepad(FunctionCall& call) {
  if (call.count() == 1) return call.arg(0);
  if (call.isBlank(0)) return "BLANK";
  std::string s = unquotedIfEndsQuoted(call.arg(0));
  if (call.number(1) > 80) return s;
  double spaces = roundHalfEven(call.number(1) - static_cast<double>(s.size()));
  if (spaces > 0) s.append(static_cast<size_t>(spaces), ' ');
  return quoted(s);
}

// Lefttext, Righttext and Midtext: the piece of the unquoted text, quoted.
std::string piece(int number, FunctionCall& call) {
  bool mid = number == kMidtext;
  double count = call.number(mid ? 2 : 1);
  bool valid = !call.isBlank(0) && call.count() >= (mid ? 3u : 2u) && count <= 10000;
  if (mid) valid = valid && call.number(1) >= 1 && call.number(1) <= 10000;
  if (!valid) return "BLANK";
  std::string s = unquoted(call.arg(0));
  size_t n = static_cast<size_t>(std::max(0.0, roundHalfEven(count)));
  if (number == kLefttext) return quoted(s.substr(0, n));
  // Taking the smaller of n and the length keeps the subtraction from wrapping: 2 characters of
  // "abc" start at index 1, and 9 take the whole text.
  if (number == kRighttext) return quoted(s.substr(s.size() - std::min(n, s.size())));
  size_t from = static_cast<size_t>(call.rounded(1)) - 1;
  return quoted(from < s.size() ? s.substr(from, n) : std::string());
}

}  // namespace

std::optional<std::string> textFunction(int number, FunctionCall& call) {
  switch (number) {
    case kJointext: {
      std::string joined;
      for (size_t i = 0; i < call.count(); ++i)
        if (!call.isBlank(i)) joined += unquotedIf(call.arg(i).starts_with("\""), call.arg(i));
      return quoted(joined);
    }
    case kUpper: return call.isBlank(0) ? "" : upperCase(call.arg(0));
    case kLower: return call.isBlank(0) ? "" : lowerCase(call.arg(0));
    case kProper: return call.isBlank(0) ? "" : proper(call.arg(0));
    case kLefttext:
    case kRighttext:
    case kMidtext: return piece(number, call);
    // The size includes the two quotes, so "abc" has 5 characters and a length of 3.
    case kLengthtext: return computedNumber(call.isBlank(0) ? 0 : static_cast<double>(call.arg(0).size()) - 2);
    case kIntext: {
      // Both sides are put in upper case, so the search ignores case. A blank argument takes part
      // as a single space.
      auto side = [&](size_t i) { return call.isBlank(i) ? std::string(" ") : upperCase(unquoted(call.arg(i))); };
      return computedNumber(static_cast<double>(position(side(0), side(1))));
    }
    case kStringof: {
      double n = call.number(0);
      if (call.count() != 2 || n < 1 || n > 10000) return "BLANK";
      std::string c = call.arg(1);
      if (c.starts_with("\"")) c = c.substr(1, 1);
      if (c.size() > 1) return "BLANK";
      std::string out;
      for (double k = 0; k < roundHalfEven(n); ++k) out += c;
      return quoted(out);
    }
    case kChr: {
      double n = call.number(0);
      if (n < 0 || n > 255) return quoted("Error");
      // The value passes through int because converting a double above 127 straight to a signed
      // char is undefined.
      return quoted(std::string(1, static_cast<char>(static_cast<int>(roundHalfEven(n)))));
    }
    case kZeropad: return zeropad(call);
    case kSpacepad: return spacepad(call);
    case kReverse: {
      std::string s = unquotedIfEndsQuoted(call.arg(0));
      // Each byte becomes its complement and keeps its place: 65 turns into 190, and a second pass
      // gives 65 again.
      for (char& c : s) c = static_cast<char>(255 - static_cast<uint8_t>(c));
      return quoted(s);
    }
    default: return std::nullopt;
  }
}

}  // namespace kl
