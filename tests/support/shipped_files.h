#pragma once
// The files the build ships in its system directory (build/demo): the message file and
// the others that tests run the system with.
#include <string>

namespace kl::testing {

// The bytes of the shipped file; empty when the build folder (KL_BUILD_DIR) has none.
std::string shippedFile(const std::string& name);

}  // namespace kl::testing
