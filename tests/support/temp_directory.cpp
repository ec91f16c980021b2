/*
 * Makes a uniquely named directory, reads and writes files in it directly, and deletes the whole
 * tree at the end.
 */
#include "tests/support/temp_directory.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kl::testing {

TempDirectory::TempDirectory() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kl-test-XXXXXX").string();
  // mkdtemp replaces the X's inside the string itself, so path_ is taken only afterwards.
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary directory");
  path_ = tmpl;
}

TempDirectory::~TempDirectory() {
  std::error_code ec;
  // The error code overload reports a failure instead of throwing out of the destructor.
  std::filesystem::remove_all(path_, ec);
}

void TempDirectory::write(std::string_view name, std::string_view bytes) const {
  std::ofstream out(file(name), std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDirectory::read(std::string_view name) const {
  // A missing file reads as empty; exists tells the two apart.
  std::ifstream in(file(name), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempDirectory::exists(std::string_view name) const { return std::filesystem::exists(file(name)); }

}  // namespace kl::testing
