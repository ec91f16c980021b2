#pragma once
// Definition, procedure and choice files back to source text (code page 437; the caller
// converts to UTF-8). Building the text again gives the same bytes; where a file holds
// something the source cannot say, the text starts with a comment that says so.
#include <string>

#include "main/procedures/procedure_file.h"
#include "main/storage/choice_list_file.h"
#include "tools/kldesign/definition_writer.h"
#include "tools/kldesign/form_source.h"

namespace kl::design {

struct FormHeader {
  FormKind kind = FormKind::Data;
  std::string base;
  std::string definitionFile;  // for system forms
};

std::string formSourceText(const DefinitionFile& definition, double sequence, const FormHeader& header);
std::string procedureSourceText(const ProcedureFile& procedure, const std::string& base);
std::string choiceSourceText(const ChoiceList& list, const std::string& fileName);

// Checks that building the source text gives the bytes; the comment to put first when not.
std::string rebuildNote(const std::string& sourceText, const std::string& expected,
                        std::string (*build)(const std::string& utf8));

}  // namespace kl::design
