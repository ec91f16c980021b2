#pragma once
// The files the build ships in its system directory (build/demo): the message file and
// the others that tests run the system with.
#include <string>

namespace kl::testing {

// The build folder the tests run for (KL_BUILD_DIR, or "build").
std::string buildDirectory();
// The bytes of the shipped file; empty when the build folder has none.
std::string shippedFile(const std::string& name);

}  // namespace kl::testing
