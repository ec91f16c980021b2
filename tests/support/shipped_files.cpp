#include "tests/support/shipped_files.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kl::testing {

std::string shippedFile(const std::string& name) {
  const char* build = std::getenv("KL_BUILD_DIR");
  std::ifstream in(std::string(build ? build : "build") + "/demo/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace kl::testing
