#pragma once
// The system files the build assembles in its system directory (build/demo).
#include <string>

namespace kl::testing {

// The bytes of a shipped file; empty when the build has not made it.
std::string shippedFile(const std::string& name);

}  // namespace kl::testing
