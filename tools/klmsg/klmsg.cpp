// klmsg: builds the message file KL.MSG from its block sources.
//   klmsg [--report] OUTPUT SOURCE...
// --report also prints every block's lines, bytes and the room left before the next one.
// Ends with status 1 and a message naming the block when a source is wrong or a block
// does not fit before the next one; the output is then left untouched.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>
#include <vector>

#include "tools/klmsg/message_layout.h"
#include "tools/klmsg/message_source.h"

namespace {

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw kl::MessageSourceError(path.string() + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::filesystem::path partial = path;
  partial += ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw kl::MessageSourceError(partial.string() + ": cannot be written");
  }
  std::filesystem::rename(partial, path);
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  bool report = argc > 1 && std::string_view(argv[1]) == "--report";
  if (report) ++first;
  if (argc - first < 2) {
    std::cerr << "usage: klmsg [--report] OUTPUT SOURCE...\n";
    return 2;
  }
  try {
    std::vector<kl::MessageBlockSource> blocks;
    for (int i = first + 1; i < argc; ++i) {
      std::filesystem::path source = argv[i];
      blocks.push_back(kl::parseMessageSource(source.filename().string(), readFile(source)));
    }
    writeFile(argv[first], kl::assembleMessageFile(blocks));
    if (report) std::cout << kl::layoutReport(std::move(blocks));
  } catch (const std::exception& e) {
    std::cerr << "klmsg: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
