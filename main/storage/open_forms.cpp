#include "main/storage/open_forms.h"

#include "platform/bytes.h"

namespace kl {

bool OpenForms::hold(std::string_view formPath, int mode) {
  if (!locks_.lockRequest(formPath, mode)) return false;
  held_.push_back({upperCase(formPath), mode});
  return true;
}

std::vector<int> OpenForms::modesOf(std::string_view formPath) const {
  std::string path = upperCase(formPath);
  std::vector<int> modes;
  for (const Held& h : held_)
    if (h.path == path) modes.push_back(h.mode);
  return modes;
}

void OpenForms::releaseAll() {
  while (!held_.empty()) {
    locks_.lockRelease(held_.back().path, held_.back().mode);
    held_.pop_back();
  }
}

}  // namespace kl
