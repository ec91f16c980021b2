#pragma once
// What F3 searches for: the current field's stored value read as a search value, and the
// rule by which a record's value matches it.
#include <string>
#include <string_view>

#include "main/storage/field_descriptor.h"

namespace kl {

enum class SearchKind {
  BrowseAll,  // "*" alone, or an empty field: every record, listed
  Prefix,     // text up to the first "*": the field starts with it
  Exact,      // text without "*": the whole field
  Number,     // a number-class field: equal values
};

struct SearchValue {
  SearchKind kind = SearchKind::BrowseAll;
  std::string text;  // Prefix and Exact: small letters; Number: the 8 stored bytes
};

SearchValue searchValueOf(const FieldDescriptor& field, const std::string& stored);

// The first pass matches at the start of the field (or the whole field for Exact, or the
// value for Number); a part match finds the text anywhere after the field's first
// character. Letter case never counts.
bool matchesValue(const SearchValue& value, std::string_view stored, bool partMatch);

}  // namespace kl
