#include "main/storage/open_forms.h"

#include <algorithm>

#include "platform/bytes.h"

namespace kl {

bool OpenForms::hold(std::string_view formPath, int mode) {
  if (!locks_.lockRequest(formPath, mode)) return false;
  held_.push_back({upperCase(formPath), mode});
  return true;
}

bool OpenForms::heldWithAny(std::string_view formPath, std::initializer_list<int> modes) const {
  if (held_.empty()) return false;
  std::string path = upperCase(formPath);
  for (const Held& h : held_)
    if (h.path == path && std::find(modes.begin(), modes.end(), h.mode) != modes.end()) return true;
  return false;
}

void OpenForms::releaseAll() {
  while (!held_.empty()) {
    locks_.lockRelease(held_.back().path, held_.back().mode);
    held_.pop_back();
  }
}

}  // namespace kl
