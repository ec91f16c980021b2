#pragma once
// Whether a dBASE file fits a form: memo fields left out, the dBASE fields and the form's
// fields pair up in order, a numeric field with a number field, any other with a text
// field of the same length. A file that does not fit is refused rather than written
// misaligned.
#include <optional>
#include <string>
#include <string_view>

#include "main/admin/dbase_file.h"
#include "main/storage/form_definition.h"

namespace kl {

struct DbaseMisfit {
  std::string dbaseField;  // "<name> <type> <length>"; empty when the form has more fields
  std::string formField;   // "<name> <type> <length>"; empty when the file has more fields
};

// Is the type letter one of the letters (a message text such as "NF")? Letter case is
// ignored.
bool isOneOf(char type, std::string_view letters);

// The first pair that does not fit; nothing when the file fits.
std::optional<DbaseMisfit> dbaseMisfit(const DbaseHeader& header, const FieldRecords& form,
                                       std::string_view numericTypes, std::string_view memoTypes);

}  // namespace kl
