#pragma once
// The names of a form's files: directory prefix + base name + extension.
#include <string>
#include <string_view>

namespace kl {

// The system forms, menus and relationships, whose definition files have names of their
// own rather than <base>.DEF.
inline constexpr std::string_view kMenusBase = "MENUS";
inline constexpr std::string_view kMenusDefinition = "KL.MEN";
inline constexpr std::string_view kRelationBase = "RELATION";
inline constexpr std::string_view kRelationDefinition = "KL.REL";

// A base name recovery may build file names from: 1 to 8 characters, none of them a
// blank, a control byte, byte 255 or one that means a path, a pattern or an extension.
bool isPlainBaseName(std::string_view base);

// base + "." + the decimal digits of the field number: CUSTOMER.12.
std::string indexFileName(std::string_view base, int fieldNumber);
// A name of that shape: an extension of digits only.
bool isIndexFileName(std::string_view name);
std::string definitionFileName(std::string_view directory, std::string_view base);
std::string dataFileName(std::string_view directory, std::string_view base);
std::string preparedImageFileName(std::string_view directory, std::string_view base);

// The name of a form file of a terminal's private entries: the second and third
// characters after the directory prefix replaced by the terminal's two-digit code. A name
// too short for that is kept.
std::string privateEntriesName(std::string_view name, size_t directoryLength, std::string_view terminalId);

}  // namespace kl
