#include "main/storage/form_files.h"

namespace kl {

namespace {
std::string withExtension(std::string_view directory, std::string_view base, std::string_view extension) {
  std::string name(directory);
  name += base;
  name += extension;
  return name;
}
}  // namespace

std::string indexFileName(std::string_view base, int fieldNumber) {
  return std::string(base) + "." + std::to_string(fieldNumber);
}

std::string definitionFileName(std::string_view directory, std::string_view base) {
  return withExtension(directory, base, ".DEF");
}

std::string dataFileName(std::string_view directory, std::string_view base) {
  return withExtension(directory, base, ".DAT");
}

std::string preparedImageFileName(std::string_view directory, std::string_view base) {
  return withExtension(directory, base, ".PPR");
}

}  // namespace kl
