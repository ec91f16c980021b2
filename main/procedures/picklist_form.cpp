#include "main/procedures/picklist_form.h"

#include "main/storage/form_files.h"

namespace kl {

namespace {

constexpr int kItemLength = 80;
constexpr int kRecordLength = 84;

}  // namespace

std::string picklistBase(std::string_view terminalId) { return "PICK" + std::string(terminalId); }

FormDefinition picklistForm(std::string_view terminalId) {
  FormDefinition form;
  form.base = picklistBase(terminalId);
  form.dataFile = dataFileName("", form.base);
  form.recordLength = kRecordLength;
  form.title = "PICKLIST";
  int32_t offset = 3;
  for (int f = 1; f <= 2; ++f) {
    FieldDescriptor field;
    field.name = f == 1 ? "Item" : "Mark";
    field.typeName = "TEXT";
    field.keyClass = 'T';
    field.length = static_cast<int16_t>(f == 1 ? kItemLength : 1);
    field.displayWidth = field.length;
    field.offset = offset;
    offset += field.length;
    if (f == 2) {
      field.indexed = 'Y';
      field.indexFile = indexFileName(form.base, 2);
    }
    form.fields.addField(std::move(field));
  }
  form.fields.addRecordSystemEntries();
  return form;
}

}  // namespace kl
