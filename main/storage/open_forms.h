#pragma once
// The forms a run holds under a lock until it ends: the path (directory prefix and base
// name) of each form opened with a lock (a procedure's FOR), with the lock mode taken.
// There is one list for the whole program, so that whoever opens a form can see how it is
// held already, and everything held is let go together.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "main/storage/form_locks.h"

namespace kl {

class OpenForms {
 public:
  explicit OpenForms(FormLocks& locks) : locks_(locks) {}
  ~OpenForms() { releaseAll(); }
  OpenForms(const OpenForms&) = delete;
  OpenForms& operator=(const OpenForms&) = delete;

  // Takes the lock (lockRequest) and lists the form; false, with nothing listed, when the
  // request is refused.
  bool hold(std::string_view formPath, int mode);
  // Whether the form is held with one of the modes; paths compare without regard to
  // letter case.
  bool heldWithAny(std::string_view formPath, std::initializer_list<int> modes) const;
  // Lets every form go (lockRelease, the last taken first) and empties the list.
  void releaseAll();
  bool empty() const { return held_.empty(); }

 private:
  struct Held {
    std::string path;  // upper case
    int mode;
    std::string given;  // as the holder named it, which it names it as again
  };
  FormLocks& locks_;
  std::vector<Held> held_;
};

}  // namespace kl
