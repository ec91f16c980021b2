/*
 * Turns the stored field records of a definition into a layout by adding up field lengths, with no
 * look at the data file.
 */
#include "main/storage/pack_layout.h"

#include "main/storage/form_definition.h"

namespace kl {

std::optional<PackLayout> readPackLayout(FileSystem& files, std::string_view base, const std::string& definitionFile) {
  if (files.fileSize(definitionFile).value_or(0) == 0) return std::nullopt;
  std::optional<FieldRecords> stored = FormDefinition::readFieldRecords(files, "", base, definitionFile);
  if (!stored || stored->recordLength <= 0) return std::nullopt;
  PackLayout layout;
  layout.recordLength = stored->recordLength;
  int32_t offset = 3;  // after the status byte and the lock word
  for (size_t i = 0; i < stored->fields.size(); ++i) {
    FieldDescriptor field = describeField(stored->fields[i], static_cast<int>(i) + 1, offset, base, FormLoadSettings{});
    // Fields of lengths 10 and 4 lie at 3 and 13, and a third would start at 17.
    offset += field.length;
    layout.fields.push_back(std::move(field));
  }
  // Moved only now, because the loop above still reads these records.
  layout.records = std::move(stored->fields);
  return layout;
}

}  // namespace kl
