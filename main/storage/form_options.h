#pragma once
// The four option characters of a form (A ask before abandoning changes, B confirm
// deletion, C clear a field on the first key, D confirm before saving), kept in the
// definition file just before the sequence counter and in the prepared image's form state
// block, where they stand in the order C, A, B, D.
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace kl {

struct FormDefinition;

inline constexpr size_t kImageOptionsOffset = 186;

// Writes the options (A, B, C, D) to both files; a file too short to hold them is left
// alone. form.options takes the new value.
void writeFormOptions(FileSystem& files, FormDefinition& form, std::string_view options);

enum class FormOption { AskAbandon = 0, ConfirmDelete = 1, ClearOnFirstKey = 2, ConfirmSave = 3 };

// Whether the option is set ("Y").
bool formOption(const FormDefinition& form, FormOption option);

// The image's order C, A, B, D from A, B, C, D, and back.
std::string imageOptionOrder(std::string_view options);
std::string definitionOptionOrder(std::string_view imageOptions);

}  // namespace kl
