/*
 * Builds a small form with two indexed fields and a note, as definition, data and index files in a
 * test directory. The definition, the record bytes and the offsets given to the index builder
 * describe the same layout, so a change to one must be made in all three.
 */
#include "tests/storage/pack_fixture.h"

#include "platform/bytes.h"
#include "tests/faults/store_checks.h"
#include "tests/storage/storage_fixtures.h"

namespace kl::testing {

std::string packDefinition(std::string_view title) {
  DefinitionSpec spec;
  spec.fields = {{.name = "NAME", .length = 6, .indexed = "Yes"},
                 {.name = "AMOUNT", .type = "FIXED POINT", .length = 8, .indexed = "Yes", .decimals = "2"},
                 {.name = "NOTE", .length = 4}};
  spec.title = std::string(title);
  spec.sequence = 42;
  return spec.bytes();
}

// A record is 1 + 2 + 6 + 8 + 4 = 21 bytes, with the name at 3 and the amount at 9.
std::string packRecord(char status, std::string_view name, double amount, std::string_view note) {
  return std::string(1, status) + std::string(2, '\0') + padText(name, 6) + doubleBytes(amount) + padText(note, 4);
}

std::string packData(std::string_view statuses) {
  std::string data;
  for (size_t i = 0; i < statuses.size(); ++i)
    data += packRecord(statuses[i], "R" + std::to_string(i + 1), static_cast<double>(i + 1));
  return data;
}

void PackDirectory::writeForm(const std::string& base, const std::string& data, const std::string& definitionFile) {
  dir.write(definitionFile.empty() ? base + ".DEF" : definitionFile, packDefinition());
  dir.write(base + ".DAT", data);
  // The indexes are built from the data file, which must be written first.
  storage.indexes.buildIndex(base, kPackRecordLength, 6, 3, 1, "NAME", 'T');
  storage.indexes.buildIndex(base, kPackRecordLength, 8, 9, 2, "AMOUNT", 'N');
  // Drops the progress reported by these builds, so a test sees just its own.
  report.progress.clear();
}

FormDefinition PackDirectory::form(const std::string& base, const std::string& definitionFile) {
  return *FormDefinition::read(files, "", base, FormLoadSettings{}, definitionFile).form;
}

std::string PackDirectory::indexFaults(const std::string& base, const std::string& definitionFile) {
  return compareIndexes(files, form(base, definitionFile)).describe();
}

}  // namespace kl::testing
