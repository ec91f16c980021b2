/*
 * Turns the lines of a procedure into a flat list of statements. cutStatements trims a line, drops
 * its comment, spreads a one-line IF out with colons and only then splits, because the splitter is
 * what makes statements of the colons the IF step puts in. declaredOutputFields works on the
 * finished list.
 */
#include "main/procedures/statement_text.h"

#include "platform/bytes.h"

namespace kl {

namespace {

int quotesBefore(const std::string& s, size_t pos) {
  int n = 0;
  for (size_t i = 0; i < pos && i < s.size(); ++i) n += s[i] == '"';
  return n;
}

std::string withoutTrailingComment(std::string line) {
  size_t apostrophe = line.find('\'');
  // An even count of quotes puts the apostrophe outside quoted text; the one in PRINT "it's" has
  // one quote before it and stays.
  if (apostrophe != std::string::npos && quotesBefore(line, apostrophe) % 2 == 0) {
    line = trimRight(line.substr(0, apostrophe));
  }
  return line;
}

// One-line IF: "IF c THEN a ELSE b" becomes "IF c THEN:a:ELSE: b:END IF". The searches are
// made on the upper-cased line, which keeps every position of the line.
std::string expandOneLineIf(std::string line) {
  std::string upper = upperCase(line);
  size_t innerIf = upper.find(" IF ");
  // END IF alone passes through unchanged, since the search wants a blank after IF too.
  if (upper.rfind("IF ", 0) != 0 && (innerIf == std::string::npos || innerIf == 0)) return line;
  if (innerIf != std::string::npos) line[innerIf] = ':';
  upper = upperCase(line);
  size_t then = upper.find(" THEN");
  if (then != std::string::npos && !trim(line.substr(then + 5)).empty()) line.insert(then + 5, ":");
  // The insertion moved everything behind it, so positions must come from a fresh copy.
  upper = upperCase(line);
  size_t otherwise = upper.find(" ELSE ");
  if (otherwise != std::string::npos) line.replace(otherwise, 5, ":ELSE:");
  upper = upperCase(line);
  // A line ending in THEN opens an IF over several lines, whose END IF is a statement of its own.
  bool endsWithThen = upper.size() >= 5 && upper.compare(upper.size() - 5, 5, " THEN") == 0;
  if (!endsWithThen) line += ":END IF";
  return line;
}

void splitAtColons(std::string rest, int lineNumber, std::vector<Statement>& out) {
  size_t from = 0;
  while (true) {
    size_t colon = rest.find(':', from);
    if (colon == std::string::npos) break;
    // A colon at the very end leaves no empty statement behind, and past this test rest[colon + 1]
    // is a real character.
    bool last = colon + 1 == rest.size();
    if (last) {
      rest.erase(colon);
      break;
    }
    // A colon inside quotes or before a backslash, as in C:\DATA, is part of the text.
    if (quotesBefore(rest, colon) % 2 == 1 || rest[colon + 1] == '\\') {
      from = colon + 1;
      continue;
    }
    out.push_back({trimRight(rest.substr(0, colon)), lineNumber});
    rest = trimLeft(rest.substr(colon + 1));
    from = 0;
  }
  out.push_back({trimRight(rest), lineNumber});
}

}  // namespace

std::vector<Statement> cutStatements(const std::vector<std::string>& lines) {
  std::vector<Statement> out;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = trim(lines[i]);
    if (line.empty() || line[0] == '\'') continue;
    line = expandOneLineIf(withoutTrailingComment(line));
    // Skipped lines count too, so the number fits the procedure text.
    splitAtColons(line, static_cast<int>(i) + 1, out);
  }
  return out;
}

OutputFieldDeclaration declaredOutputFields(const std::vector<Statement>& statements) {
  OutputFieldDeclaration d;
  for (size_t i = 0; i < statements.size(); ++i) {
    if (upperCase(statements[i].text) != "DECLARE OUTPUT FIELDS") continue;
    if (i > 0) {
      d.misplacedLine = statements[i].line;
      return d;
    }
    for (size_t j = i + 1; j < statements.size() && upperCase(statements[j].text) != "END"; ++j) {
      d.names.push_back(trimRight(statements[j].text));
    }
    return d;
  }
  return d;
}

}  // namespace kl
