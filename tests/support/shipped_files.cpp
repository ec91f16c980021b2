/*
 * Finds the assembled sample below the build folder and hands it to tests, one file as bytes or
 * the whole tree as a copy.
 */
#include "tests/support/shipped_files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kl::testing {

namespace fs = std::filesystem;

std::string buildDirectory() {
  const char* build = std::getenv("KL_BUILD_DIR");
  return build ? build : "build";
}

std::string builtSampleDirectory() { return buildDirectory() + "/sample-pristine"; }

std::string shippedFile(const std::string& name) {
  std::ifstream in(builtSampleDirectory() + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  // A file that cannot be opened yields no bytes, hence the empty result.
  bytes << in.rdbuf();
  return bytes.str();
}

void copyBuiltSample(const std::string& destination) {
  fs::path sample = builtSampleDirectory();
  // MENUS.DAT serves as the sign that the sample was assembled, checked before anything is copied.
  if (!fs::exists(sample / "MENUS.DAT"))
    throw std::runtime_error(sample.string() + " holds no sample: the build's demo target assembles it");
  fs::copy(sample, destination, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

}  // namespace kl::testing
