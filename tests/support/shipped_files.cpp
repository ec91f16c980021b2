#include "tests/support/shipped_files.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace kl::testing {

std::string buildDirectory() {
  const char* build = std::getenv("KL_BUILD_DIR");
  return build ? build : "build";
}

std::string shippedFile(std::string_view name) {
  std::ifstream in(buildDirectory() + "/demo/" + std::string(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace kl::testing
