#include "main/text/phonetic_key.h"

#include <algorithm>

namespace kl {

namespace {

bool isVowel(char c) { return std::string_view("aeiouy").find(c) != std::string_view::npos; }
bool isOneOf(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

// The code letters as the rules build them: prev is the class of the previous letter and
// cur the class of this one; a letter that no rule matches leaves both as they were.
class KeyBuilder {
 public:
  std::string code;
  char prev = 0, cur = 0;  // 0: no class yet

  void append(char x) {
    if (prev != x) code += x;
    cur = x;
  }
  void add(char x) {
    code += x;
    cur = x;
  }
  // The last count code letters (as many as there are) become by.
  void replaceLast(size_t count, std::string_view by) {
    size_t k = std::min(count, code.size());
    code.replace(code.size() - k, k, by);
  }
};

// Keep the first and the last code letter and drop every "a" between them; at most 5.
std::string squeeze(const std::string& code) {
  std::string key = code;
  if (code.size() > 2) {
    key = code.substr(0, 1);
    for (size_t i = 1; i + 1 < code.size(); ++i)
      if (code[i] != 'a') key += code[i];
    key += code.back();
  }
  return key.substr(0, 5);
}

}  // namespace

std::string phoneticKey(std::string_view word) {
  const size_t n = word.size();
  const bool augh = word.find("augh") != std::string_view::npos;
  const bool ould = word.find("ould") != std::string_view::npos;
  const bool sten = word.find("sten") != std::string_view::npos;
  // Set by a "k" anywhere in the word, cleared by each "c" the loop meets: a "kn" at the
  // start sounds as "n", a "cn" does not.
  bool kNoted = word.find('k') != std::string_view::npos;
  KeyBuilder b;
  for (size_t index = 0; index < n; ++index) {
    const char ch = word[index];
    const size_t i = index + 1;
    const char prev = b.prev;
    if (ch == 'c') kNoted = false;
    // Each rule sees the code as the rules before it left it.
    if (isVowel(ch) && !(ch == 'e' && i == n)) b.append('a');
    if (isOneOf(ch, "kqzscx")) b.append('c');
    if (ch == 'n' || ch == 'm') b.append('n');
    if ((ch == 'j' || ch == 'g') && !augh) b.append('g');
    if ((ch == 't' || ch == 'd') && prev != 't' && (i <= 2 || !sten)) b.add('t');
    if (ch == 'l' && !ould) b.append('l');
    if (isOneOf(ch, "bfprvw") && ch != prev) b.add(ch);
    if (ch == 't' && prev == 'g') b.replaceLast(2, "t");
    if (ch == 'h' && prev == 'p') {
      b.replaceLast(1, "f");
      b.cur = 'f';
    }
    if ((ch == 'g' || ch == 'j') && prev == 't') {
      b.replaceLast(2, "g");
      b.cur = 'g';
    }
    if (ch == 'n' && i == 2 && prev == 'c' && kNoted) b.replaceLast(2, "n");
    if (ch == 'n' && i == 2 && prev == 'g') b.replaceLast(2, "n");
    if (ch == 'w' && prev == 'a') {
      b.replaceLast(1, "");
      b.cur = 'a';
    }
    if (ch == 'r' && prev == 'w') b.replaceLast(2, "r");
    if (ch == 'b' && prev == 'n') {
      b.replaceLast(1, "");
      b.cur = 'a';
    }
    b.prev = b.cur;
  }

  std::string& c = b.code;
  if (c.size() > 1 && n >= 2 && word[n - 1] == 's' && !isVowel(word[n - 2])) c.pop_back();
  if (c.size() > 2 && n >= 3 && word.ends_with("es") && !isVowel(word[n - 3])) c.erase(c.size() - 2);
  if (word.ends_with("tious") && c.size() >= 2) c[c.size() - 2] = 'c';
  if ((word.ends_with("tion") || word.ends_with("tions")) && c.size() >= 3) c[c.size() - 3] = 'c';
  return squeeze(c);
}

}  // namespace kl
