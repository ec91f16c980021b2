#pragma once
// The records of a form whose design changed, carried over to the new design: each field
// takes the value of the old field of the same name, converted to its type and length
// (value_conversion.h); a field new to the form starts blank, and the values of a field
// no longer in it are dropped. Deleted records stay deleted, so every record keeps its
// number. What the user should know of (a dropped field, cut texts, values that could
// not be carried over) is written to the notes.
#include <cstdint>
#include <ostream>
#include <string>

#include "main/storage/definition_file.h"
#include "main/storage/form_storage.h"

namespace kl::design {

// Whether records written with the old definition must be rewritten for the new one: a
// field's type or length, the record length or the number of fields changed, or a field
// moved to another place. A field renamed in its place keeps its values.
bool needsReformat(const DefinitionFile& old, const DefinitionFile& now);

// Reads <base>.DAT of `from` with the old definition and writes it for the new one as
// <base>.DAT of the storage's directory, whose definition file (definitionFile) is the new
// one. Returns the number of records.
int64_t reformatRecords(FileSystem& from, const DefinitionFile& old, FormStorage& to, const std::string& base,
                        const std::string& definitionFile, std::ostream& notes);

}  // namespace kl::design
