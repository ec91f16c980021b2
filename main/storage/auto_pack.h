#pragma once
// Auto pack: every form of the form directory is checked, and packed when it has
// gathered enough deleted records or deleted index entries.
#include <cstdint>
#include <string>
#include <vector>

#include "main/storage/form_storage.h"
#include "main/storage/index_format.h"

namespace kl {

struct AutoPackResult {
  std::vector<std::string> packed;  // the base names of the forms packed, in order
  bool stopped = false;             // a form's definition was missing: the later forms were not checked
};

// The forms in form-directory order: a form is packed when more than 10 per cent of its
// records are deleted (the percentage rounded to a whole number, a half to the even
// side) or more than 100 are, or when one of its index files is missing or empty or
// holds more than 10 per cent (unrounded) or more than 100 deleted entries. A form
// without records is passed over; one without its definition ends the run, reported.
AutoPackResult autoPack(FormStorage& storage);

// The two tests, for the counts they look at.
bool tooManyDeletedRecords(int64_t records, int64_t deleted);
bool tooManyDeletedEntries(const IndexHeader& header);
// deleted / records x 100, rounded to a whole number with a half to the even side.
int deletedPercentage(int64_t records, int64_t deleted);

}  // namespace kl
