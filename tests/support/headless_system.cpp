/*
 * Builds a complete system that runs without a real screen, and reads its screen back for tests.
 * Most readers look at the console's own contents; shown looks at what the terminal was last
 * given, which can lag behind.
 */
#include "tests/support/headless_system.h"

#include "main/console/screen_dump.h"
#include "tests/support/shipped_files.h"

namespace kl::testing {

// Members are built in declaration order, so dir exists before files takes its path, and both file
// layers exist before state picks one.
HeadlessSystem::HeadlessSystem(FileLayer layer)
    : files(dir.path(), DriveMap{}),
      state(terminal, layer == FileLayer::Faults ? static_cast<FileSystem&>(faults) : files) {
  useScheme(2);
}

std::string HeadlessSystem::row(int r) const { return screenRow(state.console, r); }
std::string HeadlessSystem::text(int r, int from, int to) const { return screenText(state.console, r, from, to); }
std::string HeadlessSystem::dump() const { return screenDump(state.console); }

std::string HeadlessSystem::shown(int r, int from, int to) const {
  const ScreenImage& image = terminal.presented();
  std::string s;
  // Rows and columns count from 1: row 2, column 1 is index kColumns.
  for (int c = from; c <= to; ++c) s += static_cast<char>(image.chars[static_cast<size_t>((r - 1) * kColumns + c - 1)]);
  return s;
}

void HeadlessSystem::useScheme(int scheme) {
  state.colourScheme = scheme;
  state.colours = computeColourRoles(schemeColours(scheme), scheme, false);
}

void HeadlessSystem::copyShippedFiles(const std::vector<std::string>& names) {
  for (const std::string& name : names) dir.write(name, shippedFile(name));
}

}  // namespace kl::testing
