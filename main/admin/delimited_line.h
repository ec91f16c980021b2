#pragma once
// The values of one line of a delimited text source. A double quote switches quoting on
// and off, and a delimiter while quoting is on is part of the value. A value that starts
// with a quote begins after it and loses its closing quote; inside such a value two quotes
// in a row stand for one quote character, as spreadsheets and CSV writers put it. A quote
// elsewhere in a value is kept as it stands.
#include <string>
#include <string_view>
#include <vector>

namespace kl {

std::vector<std::string> delimitedValues(std::string_view line, char delimiter);

}  // namespace kl
