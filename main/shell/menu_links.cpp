/*
 * Finds a form or procedure by title and returns its file name padded for the link field of a menu
 * item.
 */
#include "main/shell/menu_links.h"

#include "main/storage/directory_files.h"
#include "platform/bytes.h"

namespace kl {

namespace {
// Must equal the link width in menu records.
constexpr size_t kLinkWidth = 8;
}

std::string MenuLinks::formFile(std::string_view title) {
  std::optional<FormDirectoryEntry> form = findForm(files_, title);
  return form ? padText(form->fileName, kLinkWidth) : "";
}

std::string MenuLinks::procedureFile(std::string_view title) {
  std::optional<ProcedureDirectoryEntry> procedure = findProcedure(files_, title);
  return procedure ? padText(procedure->fileName, kLinkWidth) : "";
}

}  // namespace kl
