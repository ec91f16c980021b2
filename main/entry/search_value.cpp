/*
 * Turns a field's stored value into a search kind and text, and tests record values against them.
 * searchValueOf lowers the case of texts, and sameLetter folds both sides again when comparing, so
 * stored values need no conversion.
 */
#include "main/entry/search_value.h"

#include <algorithm>

#include "platform/bytes.h"

namespace kl {

namespace {

char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool sameLetter(char a, char b) { return folded(a) == folded(b); }

bool startsWith(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && std::equal(start.begin(), start.end(), text.begin(), sameLetter);
}

}  // namespace

SearchValue searchValueOf(const FieldDescriptor& field, const std::string& stored) {
  if (field.isNumber()) {
    if (trim(stored).empty()) return {};
    return {SearchKind::Number, stored.substr(0, 8)};
  }
  std::string text = lowerCase(trimRight(stored));
  if (text.empty() || text == "*") return {};
  size_t star = text.find('*');
  if (star == std::string::npos) return {SearchKind::Exact, text};
  // What follows the star is ignored: "smi*th" searches for the prefix "smi".
  text.resize(star);
  // A star in front of other text leaves nothing, so the prefix becomes blanks over the whole
  // field length and finds blank fields.
  if (text.empty()) text = std::string(static_cast<size_t>(std::max<int16_t>(field.length, 0)), ' ');
  return {SearchKind::Prefix, text};
}

bool matchesValue(const SearchValue& value, std::string_view stored, bool partMatch) {
  switch (value.kind) {
    case SearchKind::BrowseAll: return true;
    case SearchKind::Number:
      // A blank number, or one under 8 bytes, matches nothing, not even zero.
      return !partMatch && stored.size() >= 8 && trim(stored).size() > 0 &&
             getDouble(stored, 0) == getDouble(value.text, 0);
    case SearchKind::Prefix:
    case SearchKind::Exact: break;
  }
  if (partMatch) {
    if (stored.size() < 2) return false;
    std::string_view rest = stored.substr(1);
    return std::search(rest.begin(), rest.end(), value.text.begin(), value.text.end(), sameLetter) != rest.end();
  }
  // The stored text is left untrimmed here, or a prefix of blanks could not match.
  if (value.kind == SearchKind::Prefix) return startsWith(stored, value.text);
  std::string_view trimmed = stored.substr(0, stored.find_last_not_of(' ') + 1);
  if (stored.find_last_not_of(' ') == std::string_view::npos) trimmed = {};
  return trimmed.size() == value.text.size() && startsWith(trimmed, value.text);
}

}  // namespace kl
