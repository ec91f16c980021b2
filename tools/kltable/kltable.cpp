// kltable: builds a file of fixed-length records from a readable table.
//
//   kltable TABLE OUTPUT
//
// The table declares the record layout once and then gives the records:
//
//   record-length 1000          bytes per record
//   fill blank                  what unnamed bytes hold: blank or zero
//   field name 0 text 19        a field: name, offset, type (integer, long, double,
//   field length 37 integer     text with its width)
//   record                      starts the next record; its fields hold the fill
//   name "Epson \e@"            a value: numbers as written, texts in double quotes
//
// Texts know the escapes \e (ESC), \xHH, \" and \\; they are padded with blanks to the
// field width. '#' starts a comment outside quotes. Any fault names the table line and
// fails: unknown fields, overlapping fields, texts or numbers that do not fit.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Field {
  size_t offset = 0;
  size_t width = 0;
  std::string type;
};

struct TableError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw TableError("bad hex digit in \\x escape");
}

// The quoted text at the start of s (after blanks); the rest must be blank or a comment.
std::string parseQuoted(const std::string& s) {
  size_t i = s.find_first_not_of(" \t");
  if (i == std::string::npos || s[i] != '"') throw TableError("a text value must be in double quotes");
  std::string out;
  for (++i; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') {
      size_t rest = s.find_first_not_of(" \t", i + 1);
      if (rest != std::string::npos && s[rest] != '#') throw TableError("text after the closing quote");
      return out;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i >= s.size()) break;
    switch (s[i]) {
      case 'e': out += '\x1b'; break;
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case 'x':
        if (i + 2 >= s.size()) throw TableError("\\x needs two hex digits");
        out += static_cast<char>(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2]));
        i += 2;
        break;
      default: throw TableError(std::string("unknown escape \\") + s[i]);
    }
  }
  throw TableError("missing closing quote");
}

std::string stripComment(const std::string& line) {
  size_t hash = line.find('#');
  return hash == std::string::npos ? line : line.substr(0, hash);
}

std::string littleEndian(int64_t value, size_t width) {
  std::string bytes(width, '\0');
  for (size_t k = 0; k < width; ++k) bytes[k] = static_cast<char>((static_cast<uint64_t>(value) >> (8 * k)) & 0xFF);
  return bytes;
}

int64_t parseWhole(const std::string& text, int64_t low, int64_t high) {
  size_t used = 0;
  long long v = 0;
  try {
    v = std::stoll(text, &used);
  } catch (const std::exception&) {
    throw TableError("not a whole number: " + text);
  }
  if (used != text.size() || v < low || v > high) throw TableError("number out of range: " + text);
  return v;
}

std::string encode(const Field& f, const std::string& valueText) {
  std::istringstream in(stripComment(valueText));
  std::string word;
  if (f.type == "text") {
    std::string text = parseQuoted(valueText);
    if (text.size() > f.width) throw TableError("text longer than its field (" + std::to_string(f.width) + ")");
    return text + std::string(f.width - text.size(), ' ');
  }
  if (!(in >> word)) throw TableError("missing value");
  std::string extra;
  if (in >> extra) throw TableError("more than one value");
  if (f.type == "integer") return littleEndian(parseWhole(word, -32768, 32767), 2);
  if (f.type == "long") return littleEndian(parseWhole(word, INT32_MIN, INT32_MAX), 4);
  size_t used = 0;
  double d = 0;
  try {
    d = std::stod(word, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != word.size() || !std::isfinite(d)) throw TableError("not a number: " + word);
  return littleEndian(static_cast<int64_t>(std::bit_cast<uint64_t>(d)), 8);
}

class Table {
 public:
  void line(const std::string& raw) {
    std::istringstream in(stripComment(raw));
    std::string word;
    if (!(in >> word)) return;
    if (word == "record-length") {
      std::string n;
      in >> n;
      recordLength_ = static_cast<size_t>(parseWhole(n, 1, 1 << 20));
    } else if (word == "fill") {
      std::string what;
      in >> what;
      if (what != "blank" && what != "zero") throw TableError("fill is blank or zero");
      fill_ = what == "blank" ? ' ' : '\0';
    } else if (word == "field") {
      declare(in);
    } else if (word == "record") {
      if (recordLength_ == 0) throw TableError("record-length must come first");
      output_ += std::string(recordLength_, fill_);
    } else {
      assign(word, raw.substr(raw.find(word) + word.size()));
    }
  }

  const std::string& output() const {
    if (output_.empty()) throw TableError("the table holds no record");
    return output_;
  }

 private:
  void declare(std::istringstream& in) {
    std::string name, offset, type, width;
    if (!(in >> name >> offset >> type)) throw TableError("field needs a name, an offset and a type");
    Field f;
    f.offset = static_cast<size_t>(parseWhole(offset, 0, 1 << 20));
    f.type = type;
    if (type == "integer")
      f.width = 2;
    else if (type == "long")
      f.width = 4;
    else if (type == "double")
      f.width = 8;
    else if (type == "text" && (in >> width))
      f.width = static_cast<size_t>(parseWhole(width, 1, 1 << 20));
    else
      throw TableError("unknown field type " + type + " (text needs a width)");
    if (recordLength_ == 0 || f.offset + f.width > recordLength_)
      throw TableError("field " + name + " ends past the record");
    for (const auto& [other, g] : fields_)
      if (f.offset < g.offset + g.width && g.offset < f.offset + f.width)
        throw TableError("field " + name + " overlaps " + other);
    if (!fields_.emplace(name, f).second) throw TableError("field " + name + " declared twice");
  }

  void assign(const std::string& name, const std::string& value) {
    auto it = fields_.find(name);
    if (it == fields_.end()) throw TableError("unknown field " + name);
    if (output_.empty()) throw TableError("a value before the first record");
    std::string bytes = encode(it->second, value);
    output_.replace(output_.size() - recordLength_ + it->second.offset, bytes.size(), bytes);
  }

  size_t recordLength_ = 0;
  char fill_ = ' ';
  std::map<std::string, Field> fields_;
  std::string output_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: kltable TABLE OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << argv[1] << ": cannot read\n";
    return 1;
  }
  Table table;
  std::string line;
  int number = 0;
  try {
    while (std::getline(in, line)) {
      ++number;
      table.line(line);
    }
    const std::string& bytes = table.output();
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw TableError(std::string("cannot write ") + argv[2]);
  } catch (const std::exception& e) {
    std::cerr << argv[1] << ":" << number << ": " << e.what() << "\n";
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
