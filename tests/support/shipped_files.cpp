#include "tests/support/shipped_files.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kl::testing {

std::string buildDirectory() {
  const char* build = std::getenv("KL_BUILD_DIR");
  return build ? build : "build";
}

std::string shippedFile(const std::string& name) {
  std::ifstream in(buildDirectory() + "/demo/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace kl::testing
