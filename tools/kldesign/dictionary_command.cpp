// kldesign dictionary WORDLIST DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "main/text/main_dictionary.h"
#include "platform/posix_file_system.h"
#include "tools/kldesign/dictionary_builder.h"
#include "tools/kldesign/dictionary_command.h"

namespace kl::design {

namespace {

// Copies the stream byte for byte, since stripping CR and converting from UTF-8 are left to the
// builder. An empty list gives an empty string here and is turned away later by the kept == 0
// test.
std::string readWordList(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": the word list cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// argc counts the subcommand itself, so 3 means two operands. A wrong count returns 2, a failure
// during the work 1.
int dictionaryCommand(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kldesign dictionary WORDLIST DIR\n");
    return 2;
  }
  const std::string list = argv[1], dir = argv[2];
  try {
    PosixFileSystem files(dir);
    // The index goes into the message file, so a directory without one gets no dictionary.
    if (!std::filesystem::is_directory(dir) || !files.exists("KL.MSG"))
      throw std::runtime_error(dir + ": no message file KL.MSG to hold the dictionary's index");
    // Both new contents are complete in memory before the first write, so an unreadable list, a
    // list without usable words or a message file without room throws while the directory is still
    // unchanged.
    DictionaryBuild build = buildDictionary(readWordList(list));
    if (build.kept == 0) throw std::runtime_error(list + ": no word of the list can go into a dictionary");
    std::string messages = withDictionaryIndex(files.readWholeFile("KL.MSG"), build.index);
    files.writeWholeFile(kMainDictionaryName, build.dictionary);
    files.writeWholeFile("KL.MSG", messages);
    std::printf("kldesign: %s/KL.D01: %s\n", dir.c_str(), dictionarySummary(build).c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kldesign: %s\n", e.what());
    return 1;
  }
}

}  // namespace kl::design
