/*
 * Keeps a list of granted form locks, one entry for each granted request, so a form held twice is
 * also released twice. hold() adds at the end, heldWithAny() searches the list without asking the
 * lock layer, and releaseAll(), which the destructor also calls, works from the end.
 */
#include "main/storage/open_forms.h"

#include <algorithm>

#include "platform/bytes.h"

namespace kl {

namespace {

// upper, which is in upper case, is text folded as upperCase folds it.
bool sameUpperCase(std::string_view upper, std::string_view text) {
  if (upper.size() != text.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 'a' + 'A') : text[i];
    if (c != upper[i]) return false;
  }
  return true;
}

}  // namespace

bool OpenForms::hold(std::string_view formPath, int mode) {
  if (!locks_.lockRequest(formPath, mode)) return false;
  held_.push_back({upperCase(formPath), mode, std::string(formPath)});
  return true;
}

bool OpenForms::heldWithAny(std::string_view formPath, std::initializer_list<int> modes) const {
  // The path as given is compared first, which spares the folding when the same spelling comes
  // again.
  for (const Held& h : held_)
    if ((h.given == formPath || sameUpperCase(h.path, formPath)) &&
        std::find(modes.begin(), modes.end(), h.mode) != modes.end())
      return true;
  return false;
}

void OpenForms::releaseAll() {
  while (!held_.empty()) {
    locks_.lockRelease(held_.back().path, held_.back().mode);
    held_.pop_back();
  }
}

}  // namespace kl
