#include "tests/support/shipped_files.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace kl::testing {

std::string shippedFile(const std::string& name) {
  const char* build = std::getenv("KL_BUILD_DIR");
  std::ifstream in(std::string(build ? build : "build") + "/demo/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace kl::testing
