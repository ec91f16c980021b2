// The sample application as the system finds it: every index agrees with the live
// records, the directory files are sorted and list the files by their own titles, and
// the relationships resolve.
#include <gtest/gtest.h>

#include <filesystem>

#include "main/admin/relationships.h"
#include "main/storage/choice_list_file.h"
#include "main/storage/directory_files.h"
#include "main/storage/form_definition.h"
#include "main/storage/form_records.h"
#include "main/storage/form_storage.h"
#include "main/storage/index_format.h"
#include "platform/bytes.h"
#include "platform/posix_file_system.h"
#include "tests/designer/design_fixtures.h"
#include "tests/support/storage_report_log.h"
#include "tools/kldesign/stored_records.h"

namespace kl {
namespace {

// The sample is built once for the whole suite, and each test opens the same directory with its
// own file system and storage objects, so a test must not change the files.
class SampleChecks : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new testing::TempDirectory;
    testing::buildFolders({testing::projectFolder("data/system"), testing::projectFolder("data/sample")},
                          dir_->path() + "/demo");
  }
  static void TearDownTestSuite() { delete dir_; }

  SampleChecks() : files(dir_->path() + "/demo"), storage(files, report) {}

  static testing::TempDirectory* dir_;
  PosixFileSystem files;
  testing::StorageReportLog report;
  // Members are initialised in the order they are declared: files and report must stand above
  // storage, which is built from them, and indexes below it.
  FormStorage storage;
  IndexStore& indexes = storage.indexes;
};

testing::TempDirectory* SampleChecks::dir_ = nullptr;

std::string titleAt(FileSystem& files, const std::string& name, uint64_t fromEnd) {
  std::string bytes = files.readWholeFile(name);
  return trimRight(bytes.substr(bytes.size() - fromEnd, 20));
}

TEST_F(SampleChecks, EveryIndexHoldsTheKeysOfTheLiveRecordsInOrder) {
  std::vector<FormDirectoryEntry> forms = readFormDirectory(files);
  ASSERT_EQ(forms.size(), 3u);
  int indexesChecked = 0;
  for (const FormDirectoryEntry& entry : forms) {
    FormLoadResult loaded = FormDefinition::read(files, "", entry.fileName, FormLoadSettings{});
    ASSERT_TRUE(loaded.form) << entry.fileName;
    EXPECT_FALSE(loaded.damaged) << entry.fileName;
    FormDefinition& form = *loaded.form;
    design::NoIndexUpdates none;
    FormRecords data(files, form, none);
    std::vector<Record> records(static_cast<size_t>(data.recordCount()) + 1);
    int live = 0;
    for (int32_t n = 1; n <= data.recordCount(); ++n) live += data.readRecord(n, records[n]) == kLiveRecord;
    ASSERT_GT(live, 50) << entry.fileName;
    for (int f = 1; f <= form.fields.fieldCount(); ++f) {
      const FieldDescriptor& field = form.fields[f];
      if (!field.isIndexed()) continue;
      ++indexesChecked;
      // The numbers at offsets 4 and 8 of the header are the live and deleted entry counts, so the
      // two add up to the number of records in the data file.
      std::string header = files.open(field.indexFile, OpenMode::Read)->readAt(0, 12);
      EXPECT_EQ(getLong(header, 4), live) << field.indexFile << " live entries";
      EXPECT_EQ(getLong(header, 8), data.recordCount() - live) << field.indexFile << " deleted entries";
      indexes.rewindIndex(field.indexFile, field.length);
      std::set<int32_t> seen;
      std::string previous;
      bool first = true;
      while (int32_t n = indexes.nextEntry(field.indexFile, field.length, " ", first)) {
        first = false;
        ASSERT_GT(n, 0);
        ASSERT_LE(n, data.recordCount());
        EXPECT_EQ(records[n].status, kLiveRecord) << field.indexFile << " delivers deleted record " << n;
        const std::string& key = records[n].values[f - 1];
        // An empty previous key skips the comparison, as at the first entry. Equal neighbours
        // pass, because records may share a key.
        if (!previous.empty()) {
          EXPECT_LE(compareKeys(previous, key, field.keyClass), 0) << field.indexFile;
        }
        previous = key;
        EXPECT_TRUE(seen.insert(n).second) << field.indexFile << " delivers record " << n << " twice";
        // The search moves the cursor that nextEntry walks with. Saving it here and restoring it
        // after the search lets the walk go on from entry n.
        IndexCursor walk = indexes.cursor();
        // Any hit will do: where records share a key, the search may return another number than n.
        EXPECT_GT(indexes.searchKey(field.indexFile, field.length, key, 1, field.isNumber() ? 'N' : 'E'), 0)
            << field.indexFile << " does not find the key of record " << n;
        indexes.restoreCursor(walk);
      }
      // Each record was delivered once and was live, so an equal count proves that no live record
      // is missing from the index.
      EXPECT_EQ(static_cast<int>(seen.size()), live) << field.indexFile;
    }
  }
  EXPECT_EQ(indexesChecked, 9);
}

TEST_F(SampleChecks, DirectoryFilesAreSortedAndMatchTheTitlesOfTheirFiles) {
  // Titles are compared in upper case, so "apple" comes before "Banana" although its first byte is
  // higher. An empty list fails, or a directory without entries would pass as sorted.
  auto sorted = [](const std::vector<std::string>& titles) {
    for (size_t i = 1; i < titles.size(); ++i) {
      if (upperCase(titles[i - 1]) > upperCase(titles[i])) return false;
    }
    return !titles.empty();
  };
  std::vector<std::string> titles;
  for (const FormDirectoryEntry& e : readFormDirectory(files)) {
    EXPECT_EQ(titleAt(files, e.fileName + ".DEF", 32), e.title);
    titles.push_back(e.title);
  }
  EXPECT_TRUE(sorted(titles));
  titles.clear();
  for (const ProcedureDirectoryEntry& e : readProcedureDirectory(files)) {
    EXPECT_EQ(titleAt(files, e.fileName + ".PRO", 20), e.title);
    titles.push_back(e.title);
  }
  size_t sources = 0;
  for (const auto& e : std::filesystem::directory_iterator(testing::projectFolder("data/sample")))
    sources += e.path().extension() == ".proc";
  EXPECT_EQ(titles.size(), sources) << "one entry for each procedure source";
  EXPECT_TRUE(sorted(titles));
  titles.clear();
  for (const ChoiceDirectoryEntry& e : readChoiceDirectory(files)) {
    std::optional<ChoiceList> list = readChoiceList(files, e.fileName);
    ASSERT_TRUE(list);
    EXPECT_EQ(trimRight(list->title), e.title);
    // A first item of 12 characters gives width 12 and one of 45 gives 30. Later items do not
    // matter, and front() needs a list with at least one item.
    EXPECT_EQ(e.width, std::min<int>(30, static_cast<int>(list->items.front().size())));
    titles.push_back(e.title);
  }
  EXPECT_TRUE(sorted(titles));
}

TEST_F(SampleChecks, RelationshipsResolveToTheSecondaryKeyIndexes) {
  FormLoadResult orders = FormDefinition::read(files, "", "ORDERS", FormLoadSettings{});
  ASSERT_TRUE(orders.form);
  ResolvedRelationship customer = resolveRelationship(storage, "orders", "Customer", orders.form->fields);
  EXPECT_EQ(customer.failure, ResolvedRelationship::Failure::None);
  EXPECT_EQ(customer.secondaryKeyIndex, "CUSTOMER.1");
  EXPECT_EQ(orders.form->fields[customer.ownerKeyField].name, "ACCOUNT");
  ResolvedRelationship product = resolveRelationship(storage, "Orders", "PRODUCT", orders.form->fields);
  EXPECT_EQ(product.failure, ResolvedRelationship::Failure::None);
  EXPECT_EQ(product.secondaryKeyIndex, "PRODUCT.1");
  // The owner may be a procedure as well as a form; 0 means that no such relationship exists.
  EXPECT_GT(findRelationship(storage, "Customer statement", "CUSTOMER"), 0);
  EXPECT_EQ(findRelationship(storage, "Products", "CUSTOMER"), 0);
}

}  // namespace
}  // namespace kl
