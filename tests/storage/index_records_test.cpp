// Record writes keep every index of the form in step.
#include <gtest/gtest.h>

#include <random>

#include "main/storage/field_values.h"
#include "main/storage/form_records.h"
#include "main/storage/index_store.h"
#include "platform/bytes.h"
#include "tests/storage/storage_fixtures.h"
#include "tests/support/headless_system.h"
#include "tests/support/storage_report_log.h"

namespace kl {
namespace {

using Records = std::vector<int32_t>;

// Name TEXT 20 (field 1, indexed), Amount FIXED POINT 8 (field 2, indexed), Town TEXT 30.
class IndexedRecords : public ::testing::Test {
 protected:
  // The definition must be on disk before it is read back, and the read result is dereferenced
  // unchecked, so a definition that fails to load breaks every test here.
  IndexedRecords() {
    testing::DefinitionSpec definition;
    definition.fields = {{.name = "Name", .length = 20, .indexed = "Yes"},
                         {.name = "Amount", .type = "FIXED POINT", .length = 8, .indexed = "Yes", .decimals = "2"},
                         {.name = "Town", .length = 30}};
    system.dir.write("CUSTOMER.DEF", definition.bytes());
    form = *FormDefinition::read(system.files, "", "CUSTOMER", FormLoadSettings{}).form;
  }

  // Record values count from 0 while form.fields counts from 1 for the first field, so Town is
  // values[2] but is made with fields[3].
  Record customer(std::string_view name, double amount) {
    Record r = blankRecord(form);
    r.values = {textValue(name, form.fields[1]), numberValue(amount), textValue("Leeds", form.fields[3])};
    return r;
  }

  // A return of 0 ends the walk, so 0 can never stand for a record. The cursor belongs to the
  // index store, and the rewind makes each walk independent of earlier searches.
  Records walk(const std::string& file, int k) {
    Records out;
    indexes.rewindIndex(file, k);
    while (int32_t r = indexes.nextEntry(file, k, " ", false)) out.push_back(r);
    return out;
  }

  testing::HeadlessSystem system;
  testing::StorageReportLog report;
  // Built from system.files and report, so it has to be declared after both.
  IndexStore indexes{system.files, report};
  FormDefinition form;
};

TEST_F(IndexedRecords, AppendRewriteAndDeleteChangeTheKeys) {
  FormRecords records(system.files, form, indexes);
  for (auto [name, amount] : {std::pair{"Smith", 30.0}, {"Jones", 10.0}, {"smith", 20.0}}) {
    Record r = customer(name, amount);
    records.appendRecord(r);
  }
  // Smith and smith fold to one key, whose records come in number order: Jones 2, then 1 and 3. By
  // amount the order is 10, 20, 30, which is 2, 3, 1.
  EXPECT_EQ(walk("CUSTOMER.1", 20), Records({2, 1, 3}));
  EXPECT_EQ(walk("CUSTOMER.2", 8), Records({2, 3, 1}));

  // A new town only: neither index file is written.
  std::string names = system.dir.read("CUSTOMER.1"), amounts = system.dir.read("CUSTOMER.2");
  Record r = customer("Jones", 10);
  r.values[2] = textValue("York", form.fields[3]);
  ASSERT_TRUE(records.rewriteRecord(2, r));
  EXPECT_EQ(system.dir.read("CUSTOMER.1"), names);
  EXPECT_EQ(system.dir.read("CUSTOMER.2"), amounts);

  r = customer("Adams", 10);
  ASSERT_TRUE(records.rewriteRecord(2, r));
  ASSERT_TRUE(records.deleteRecord(1));
  EXPECT_EQ(walk("CUSTOMER.1", 20), Records({2, 3}));
  EXPECT_EQ(walk("CUSTOMER.2", 8), Records({2, 3}));
  // Record 1 has left the group that Smith and smith shared, so the search now starts at 3.
  EXPECT_EQ(indexes.searchKey("CUSTOMER.1", 20, "SMITH", 1, 'E'), 3);

  // Writing the deleted record again brings its keys back.
  r = customer("Smith", 5);
  ASSERT_TRUE(records.rewriteRecord(1, r));
  EXPECT_EQ(walk("CUSTOMER.1", 20), Records({2, 1, 3}));
  EXPECT_EQ(walk("CUSTOMER.2", 8), Records({1, 2, 3}));
  EXPECT_TRUE(report.inconsistentIndexes.empty());
}

TEST_F(IndexedRecords, IndexesWalkLikeIndexesBuiltFromTheData) {
  std::mt19937 random(3);
  const char* names[] = {"Smith", "SMITH", "Jones", "Brown", "brown", "Adams", "Young", "Baker"};
  {
    FormRecords records(system.files, form, indexes);
    // Batch and records both end with this block, before the data file is copied and the indexes
    // are compared.
    IndexBatch batch(indexes);
    for (int step = 0; step < 800; ++step) {
      int32_t count = records.recordCount();
      Record r = customer(names[random() % 8], static_cast<double>(random() % 6));
      int op = static_cast<int>(random() % 10);
      // Half the steps append, three in ten rewrite and two in ten delete. An empty form must
      // append, because the other branches take a remainder by count.
      if (op < 5 || count == 0)
        records.appendRecord(r);
      else if (op < 8)
        records.rewriteRecord(static_cast<int32_t>(1 + random() % static_cast<unsigned>(count)), r);
      else
        records.deleteRecord(static_cast<int32_t>(1 + random() % static_cast<unsigned>(count)));
    }
  }
  EXPECT_TRUE(report.inconsistentIndexes.empty());
  system.files.copyFile("CUSTOMER.DAT", "REBUILT.DAT");
  // Name starts at offset 3 and takes 20 bytes, which puts Amount at 23.
  indexes.buildIndex("REBUILT", form.recordLength, 20, 3, 1, "Name", 'T');
  indexes.buildIndex("REBUILT", form.recordLength, 8, 23, 2, "Amount", 'N');
  EXPECT_EQ(walk("CUSTOMER.1", 20), walk("REBUILT.1", 20));
  EXPECT_EQ(walk("CUSTOMER.2", 8), walk("REBUILT.2", 8));
  // Two empty walks would also compare equal, so this shows that there was something to compare.
  EXPECT_FALSE(walk("CUSTOMER.1", 20).empty());
}

}  // namespace
}  // namespace kl
