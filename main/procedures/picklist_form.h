#pragma once
// The picklist of a terminal: the form PICK + terminal identifier, which has no definition
// file. Its 84-byte records hold a status byte, two further bytes, the item text (80) and
// the mark (1: character 251 marked, a blank not), the mark indexed in PICK<t>.2.
#include <string>
#include <string_view>

#include "main/storage/form_definition.h"

namespace kl {

constexpr char kPicklistMark = '\xFB';

std::string picklistBase(std::string_view terminalId);
// The fields Item and Mark.
FormDefinition picklistForm(std::string_view terminalId);

}  // namespace kl
