/*
 * Takes the text of a FOR statement apart into form, directory, alias, options and criterion.
 * parseForClause cuts pieces off the text one after another, so each step relies on the earlier
 * ones having removed theirs; what remains at the end is the form name. The criterion after WITH
 * goes to readCriterion, which finds the operator and stores it as a three-character mode.
 */
#include "main/procedures/for_clause.h"

#include "platform/bytes.h"

namespace kl {

namespace {

bool cutSuffix(std::string& text, std::string_view suffix) {
  std::string upper = upperCase(text);
  if (upper.size() < suffix.size() || upper.compare(upper.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  text = trimRight(text.substr(0, text.size() - suffix.size()));
  return true;
}

// The text after the criterion's field at the operator found at `at`.
void split(ForClause& s, const std::string& criterion, size_t at, size_t length, const char* mode) {
  s.mode = mode;
  s.field = trim(criterion.substr(0, at));
  s.value = trim(criterion.substr(at + length));
}

void readCriterion(ForClause& s, std::string criterion) {
  std::string upper = upperCase(criterion);
  // "SUBINDEX2 NAME" selects 2; without a digit from 1 to 9 it is 1. Nine characters are dropped
  // either way, the ninth being the digit or the blank.
  if (upper.compare(0, 8, "SUBINDEX") == 0) {
    char n = upper.size() > 8 ? upper[8] : ' ';
    s.subindex = n >= '1' && n <= '9' ? n - '0' : 1;
    criterion = criterion.size() > 9 ? criterion.substr(9) : "";
    upper = upperCase(criterion);
  }
  auto find = [&](std::string_view a, std::string_view b = {}) {
    size_t at = upper.find(a);
    if (at == std::string::npos && !b.empty()) at = upper.find(b);
    return at;
  };
  // The two-character operators come first, as a search for "=" or ">" would also hit inside them.
  // "AGE >= 18" is split at 4 into "AGE" and "18" with mode GOE.
  if (size_t at = find(">=", "=>"); at != std::string::npos) return split(s, criterion, at, 2, "GOE");
  if (size_t at = find("<=", "=<"); at != std::string::npos) return split(s, criterion, at, 2, "LOE");
  if (size_t at = find("="); at != std::string::npos) split(s, criterion, at, 1, "=  ");
  if (size_t at = find("IN ORDER"); at != std::string::npos) {
    s.mode = "ORD";
    s.field = trim(criterion.substr(0, at));
    s.value.clear();
  } else if (size_t at = find("IN REVERSE ORDER"); at != std::string::npos) {
    s.mode = "REV";
    s.field = trim(criterion.substr(0, at));
    s.value.clear();
  } else if (size_t at = find(">"); at != std::string::npos) {
    split(s, criterion, at, 1, "GRT");
  } else if (size_t at = find("<"); at != std::string::npos) {
    split(s, criterion, at, 1, "LES");
  }
}

}  // namespace

std::optional<ForClause> parseForClause(std::string_view text) {
  ForClause s;
  std::string spec = trim(text);
  size_t with = upperCase(spec).find(" WITH ");
  size_t open = spec.find('(');
  // Only a bracket before WITH holds a directory; one after it belongs to the criterion.
  if (open != std::string::npos && (with == std::string::npos || open < with)) {
    size_t close = spec.find(')', open);
    if (close == std::string::npos) return std::nullopt;
    s.directory = trim(spec.substr(open + 1, close - open - 1));
    if (!s.directory.empty() && s.directory.back() != '\\') s.directory += '\\';
    spec = trimRight(spec.substr(0, open)) + " " + trimLeft(spec.substr(close + 1));
    spec = trim(spec);
  }
  // Each cut looks at the end of the text alone, so the options are recognised in the written
  // order UNIQUE, NO LOCK, PRIVATE.
  s.isPrivate = cutSuffix(spec, "PRIVATE");
  s.noLock = cutSuffix(spec, "NO LOCK");
  s.unique = cutSuffix(spec, "UNIQUE");
  std::string upper = upperCase(spec);
  bool newRecord = false;
  if (size_t at = upper.find("NEW RECORD"); at != std::string::npos) {
    spec = trimRight(spec.substr(0, at));
    newRecord = true;
  }
  upper = upperCase(spec);
  std::string criterion;
  if (size_t at = upper.find(" WITH "); at != std::string::npos) {
    criterion = trimLeft(spec.substr(at + 6));
    spec = spec.substr(0, at);
  } else {
    // Without a criterion NO LOCK is still cut from the text but has no effect.
    s.noLock = false;
  }
  // The mode that stands if there is no criterion, or one without an operator.
  s.mode = newRecord ? "NEW" : "ALL";
  upper = upperCase(spec);
  if (size_t at = upper.find(" ALIAS "); at != std::string::npos) {
    s.alias = upperCase(trim(spec.substr(at + 7)));
    spec = spec.substr(0, at);
  }
  s.form = upperCase(trim(spec)).substr(0, 20);
  if (!criterion.empty()) readCriterion(s, criterion);
  return s;
}

}  // namespace kl
