#pragma once
// The picklist of a terminal: the form PICK + terminal identifier, which has no definition
// file. Its 84-byte records hold a status byte, two further bytes, the item text (80) and
// the mark (1: character 251 marked, a blank not), the mark indexed in PICK<t>.2.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "main/storage/form_definition.h"
#include "main/storage/form_records.h"

namespace kl {

struct FormStorage;

constexpr char kPicklistMark = '\xFB';

std::string picklistBase(std::string_view terminalId);
// The fields Item and Mark.
FormDefinition picklistForm(std::string_view terminalId);

struct PicklistItem {
  int32_t record = 0;
  std::string text;  // right-trimmed
  bool marked = false;
};

// The picklist's records as the picklist screen works on them. The marks are written to
// the records as they change; the mark index is brought up to date by compact().
class PicklistFile {
 public:
  PicklistFile(FormStorage& storage, std::string_view terminalId);
  ~PicklistFile();

  // The data file and the mark index are there.
  bool exists() const;
  // The live items in record order.
  std::vector<PicklistItem> items();
  void setMark(PicklistItem& item, bool marked);
  // The live records are copied in order to SPR + terminal identifier, which takes the
  // data file's place, and the mark index is built afresh when items remain; whenRebuilding
  // is called before that build.
  void compact(const std::function<void()>& whenRebuilding);

 private:
  class NoIndexes;
  FormStorage& storage_;
  std::string terminalId_;
  FormDefinition form_;
  std::unique_ptr<NoIndexes> noIndexes_;
  std::unique_ptr<FormRecords> records_;
};

}  // namespace kl
