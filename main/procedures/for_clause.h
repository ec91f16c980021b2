#pragma once
// What a FOR statement asks for, read from the text after "FOR ": the form (a title of
// BASE.DIR, TEMP or PICKLIST), a directory in brackets, an alias, the selection and the
// suffixes UNIQUE, NO LOCK and PRIVATE.
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace kl {

struct ForClause {
  std::string form;       // upper case
  std::string directory;  // "" for the data directory, else ending in "\"
  std::string alias;
  // "ALL", "NEW", "=  ", "GOE", "GRT", "LOE", "LES", "ORD", "REV"
  std::string mode = "ALL";
  std::string field;  // the criterion's field, as written
  std::string value;  // the criterion's value formula, as written
  int subindex = 0;   // WITH SUBINDEXn: n (1 for a blank)
  bool unique = false;
  bool noLock = false;
  bool isPrivate = false;

  // The mode is this code: a comparison of three bytes, made for every record of a loop.
  bool is(const char (&code)[4]) const { return mode.size() == 3 && std::memcmp(mode.data(), code, 3) == 0; }
  bool indexed() const { return !is("ALL") && !is("NEW"); }
  bool needsValue() const { return indexed() && !is("ORD") && !is("REV"); }
  std::string prefix() const { return alias.empty() ? form : alias; }
};

// Nothing when a "(" has no ")".
std::optional<ForClause> parseForClause(std::string_view text);

}  // namespace kl
