/*
 * Keeps a form's option characters in step across the definition file, the prepared image and
 * memory, reordering them by position for the image.
 */
#include "main/storage/form_options.h"

#include "main/storage/form_definition.h"
#include "platform/bytes.h"

namespace kl {

namespace {

constexpr uint64_t kOptionsBeforeEnd = 12;  // the options, then the 8-byte sequence counter

}  // namespace

bool formOption(const FormDefinition& form, FormOption option) {
  size_t at = static_cast<size_t>(option);
  return form.options.size() > at && form.options[at] == 'Y';
}

std::string imageOptionOrder(std::string_view options) {
  // Padding gives a short string the positions indexed below; "ABCD" comes out as "CABD".
  std::string o = padText(options, 4);
  return {o[2], o[0], o[1], o[3]};
}

std::string definitionOptionOrder(std::string_view imageOptions) {
  std::string o = padText(imageOptions, 4);
  return {o[1], o[2], o[0], o[3]};
}

void writeFormOptions(FileSystem& files, FormDefinition& form, std::string_view options) {
  std::string value = padText(options, 4);
  std::string definition = form.definitionFile();
  // A missing file counts as size 0 and is skipped; in one of 100 bytes the options take bytes 88
  // to 91.
  if (files.fileSize(definition).value_or(0) >= kOptionsBeforeEnd) {
    auto file = files.open(definition, OpenMode::ReadWrite);
    file->writeAt(file->size() - kOptionsBeforeEnd, value);
  }
  std::string image = form.preparedImageFile();
  if (files.fileSize(image).value_or(0) >= kImageOptionsOffset + 4) {
    auto file = files.open(image, OpenMode::ReadWrite);
    file->writeAt(kImageOptionsOffset, imageOptionOrder(value));
  }
  // Set last, so a write that throws leaves the old value in memory.
  form.options = value;
}

}  // namespace kl
