#pragma once
// The system directory the build assembles. build/demo is where users run the sample, so
// it fills with what runs leave behind (a terminal's settings, working menus, report
// outputs, locks, typed records); the tests take the same files from its twin
// build/sample-pristine, which the same rules make and no one runs in.
#include <string>

namespace kl::testing {

// The build folder the tests run for (KL_BUILD_DIR, or "build").
std::string buildDirectory();
// The folder holding the sample as the build made it.
std::string builtSampleDirectory();
// The bytes of the shipped file; empty when the build folder has none.
std::string shippedFile(const std::string& name);
// Copies the whole sample as the build made it (programs, system files, forms and
// records) into the existing folder destination, over what it holds. Throws when the
// build has not assembled the sample.
void copyBuiltSample(const std::string& destination);

}  // namespace kl::testing
