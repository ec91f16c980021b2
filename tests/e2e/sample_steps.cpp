/*
 * Each step sends keys and then waits for text of the screen they should bring, so the next keys
 * are not typed too early. The tests chain these steps, and each one starts from the screen where
 * the previous one ended. The index check works on the files in the directory instead of the
 * terminal.
 */
#include "tests/e2e/sample_steps.h"

#include "main/storage/form_definition.h"
#include "platform/posix_file_system.h"
#include "tests/faults/store_checks.h"

namespace kl::testing {

bool pick(TmuxSession& term, const std::string& number, std::string_view shown) {
  term.sendKeys(number, true);
  term.sendKeys("Enter");
  return term.waitFor(shown);
}

bool importIntoProducts(TmuxSession& term, const std::string& source) {
  if (!term.waitFor("Form to import into (Enter = choose)")) return false;
  term.sendKeys("Enter");
  // Four blanks stand before "Products" in the awaited text and three in the list item "3
  // Products", so that item cannot satisfy the wait.
  if (!term.waitFor("3   Products") || !pick(term, "3", "    Products")) return false;
  term.sendKeys(source, true);
  term.sendKeys("F2");
  return term.waitForGone("Form to import into", 15000) && term.waitFor("4   ASCII Line Import");
}

bool leaveImportMenus(TmuxSession& term) {
  term.sendKeys("Escape");
  if (!term.waitFor("5   Import data")) return false;
  term.sendKeys("Escape");
  return term.waitFor("2   Products");
}

std::string productIndexFaults(const std::string& directory) {
  PosixFileSystem files(directory, {});
  FormDefinition form = *FormDefinition::read(files, "", "PRODUCT", FormLoadSettings{}).form;
  return compareIndexes(files, form).describe();
}

bool findProduct(TmuxSession& term, const std::string& pattern, std::string_view expected) {
  if (!pick(term, "2", "Product code: two letters")) return false;
  term.sendKeys("Down");
  if (!term.waitFor("What the product is")) return false;
  term.sendKeys(pattern, true);
  term.sendKeys("F3");
  // The entry screen asks before it leaves the new record's defaults.
  if (term.waitFor("Abandon the unsaved changes ? (y/n)", 2000)) term.sendKeys("y", true);
  return term.waitFor(expected);
}

}  // namespace kl::testing
