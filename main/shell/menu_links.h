#pragma once
// What the items of a menu link to: the file names of forms (BASE.DIR) and procedures
// (PROC.DIR), found by title when the working menus are built.
#include <string>
#include <string_view>

namespace kl {

class FileSystem;

class MenuLinks {
 public:
  explicit MenuLinks(FileSystem& files) : files_(files) {}
  // The 8-character file name of the first form or procedure whose title, upper-cased
  // and trimmed, equals the given title taken the same way; "" when none has it.
  std::string formFile(std::string_view title);
  std::string procedureFile(std::string_view title);

 private:
  FileSystem& files_;
};

}  // namespace kl
