#include "tests/designer/design_fixtures.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/posix_file_system.h"
#include "tools/kldesign/application.h"

namespace kl::testing {

std::string projectFolder(const std::string& relative) {
  const char* root = std::getenv("KL_SOURCE_DIR");
  return std::string(root ? root : ".") + "/" + relative;
}

void SourceTree::add(const std::string& folder, const std::string& name, const std::string& text) {
  std::filesystem::create_directories(this->folder(folder));
  std::ofstream out(path(folder, name), std::ios::binary);
  out << text;
}

std::string SourceTree::path(const std::string& folder, const std::string& name) const {
  return this->folder(folder) + "/" + name;
}

design::BuildReport buildFolders(const std::vector<std::string>& folders, const std::string& dir) {
  std::filesystem::create_directories(dir);
  design::Application app = design::readApplication(folders);
  std::filesystem::path target(dir);
  PosixFileSystem files(target.parent_path().string());
  return design::buildApplication(files, app, target.filename().string());
}

std::map<std::string, std::string> snapshot(const std::string& dir) {
  std::map<std::string, std::string> files;
  if (!std::filesystem::exists(dir)) return files;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    files[e.path().filename().string()] = s.str();
  }
  return files;
}

}  // namespace kl::testing
