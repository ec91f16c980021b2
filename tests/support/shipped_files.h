#pragma once
// The system files the build ships in its system directory (build/demo).
#include <string>
#include <string_view>

namespace kl::testing {

// The build folder the tests run for (KL_BUILD_DIR, or "build").
std::string buildDirectory();
// The bytes of a shipped file; empty when it is missing.
std::string shippedFile(std::string_view name);

}  // namespace kl::testing
