#pragma once
// Choice list sources (.choice) and the bytes of a choice list file (items, title, count).
#include <string>

#include "main/storage/choice_list_file.h"
#include "tools/kldesign/source_file.h"

namespace kl::design {

// What readChoiceList reads back.
std::string encodeChoiceList(const ChoiceList& list);
// The width CHOICES.DIR records: the length of the first item, at most 30.
int choiceListWidth(const ChoiceList& list);

struct ChoiceSource {
  std::string sourceName;
  int headerLine = 0;
  int titleLine = 0;
  std::string fileName;  // with its extension, upper case
  ChoiceList list;
};

ChoiceSource parseChoiceSource(const SourceFile& file);

}  // namespace kl::design
