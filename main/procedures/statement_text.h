#pragma once
// A procedure's text cut into single statements: comments removed, one-line IFs expanded,
// lines split at colons. Also the output-field declaration at the head of the text.
#include <string>
#include <vector>

namespace kl {

struct Statement {
  std::string text;  // trailing spaces removed
  int line = 0;      // 1-based line of the text it came from
};

std::vector<Statement> cutStatements(const std::vector<std::string>& lines);

struct OutputFieldDeclaration {
  std::vector<std::string> names;  // the names between DECLARE OUTPUT FIELDS and END
  int misplacedLine = 0;           // line of a declaration that follows another statement; 0 = none
};

OutputFieldDeclaration declaredOutputFields(const std::vector<Statement>& statements);

inline constexpr const char* kDeclarationsFirstMessage = "Field Declarations Must Precede other Statements";

}  // namespace kl
