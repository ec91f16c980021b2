#pragma once
// An application: everything the source folders of one build define, read and checked
// against each other and against what the target directory already holds.
#include <string>
#include <vector>

#include "main/storage/form_files.h"
#include "platform/file_system.h"
#include "tools/kldesign/choice_source.h"
#include "tools/kldesign/form_source.h"
#include "tools/kldesign/menu_source.h"
#include "tools/kldesign/procedure_source.h"

namespace kl::design {

struct Application {
  std::vector<FormSource> forms;
  std::vector<ProcedureSource> procedures;
  std::vector<ChoiceSource> choices;
  bool hasMenus = false;  // a .menu file was read: MENUS.DAT is rewritten
  std::vector<Menu> menus;
  bool hasRelationships = false;
  std::vector<Relationship> relationships;
  std::string firstMenuSource, firstRelationSource;

  const FormSource* formTitled(std::string_view title) const;
  const FormSource* formWithBase(std::string_view base) const;
  const ProcedureSource* procedureTitled(std::string_view title) const;
  const ProcedureSource* procedureWithBase(std::string_view base) const;
  const ChoiceSource* choiceListNamed(std::string_view fileName) const;
};

// Reads every source file of the folders (in name order, folder after folder). Throws
// SourceError for the first fault.
Application readApplication(const std::vector<std::string>& folders);

}  // namespace kl::design
