#include "main/storage/form_records.h"

#include <gtest/gtest.h>

#include "main/storage/field_values.h"
#include "platform/bytes.h"
#include "platform/posix_file_system.h"
#include "tests/storage/storage_fixtures.h"
#include "tests/support/temp_directory.h"

namespace kl {
namespace {

using testing::DefinitionSpec;

// Stands in for the index files: notes every call in order.
class RecordingIndexes : public IndexMaintenance {
 public:
  // The key carries the value in its first length bytes and the record number right after them:
  // for a length of 20 the number is read at offset 20. deleteKey is given the two separately.
  void insertKey(std::string_view file, int length, std::string_view key, char keyClass) override {
    log.push_back("insert " +
                  describe(file, length, key.substr(0, size_t(length)), getLong(key, size_t(length)), keyClass));
  }
  // Logged under a word of its own, so that a test can tell the keys of new records from those a
  // rewrite puts in.
  void insertAppendedKey(std::string_view file, int length, std::string_view key, char keyClass) override {
    log.push_back("append " +
                  describe(file, length, key.substr(0, size_t(length)), getLong(key, size_t(length)), keyClass));
  }
  void deleteKey(std::string_view file, int length, std::string_view value, int32_t n, char keyClass) override {
    log.push_back("delete " + describe(file, length, value, n, keyClass));
  }
  // Hands over the log and leaves it empty, so each check sees only the calls since the last one.
  // Some tests call it just to drop the entries of their set-up.
  std::vector<std::string> take() { return std::exchange(log, {}); }

  std::vector<std::string> log;

 private:
  // A blank number is shown as "blank" because it must stay distinct from a stored zero, which
  // std::to_string shows as "0.000000". A full entry reads "delete CUSTOMER.2 8 5.000000 #2 N":
  // file, key length, value, record number and key class.
  static std::string describe(std::string_view file, int length, std::string_view value, int32_t n, char keyClass) {
    std::string shown = keyClass == 'N' ? (isBlankNumber(value) ? "blank" : std::to_string(getDouble(value, 0)))
                                        : "'" + trimRight(value) + "'";
    return std::string(file) + " " + std::to_string(length) + " " + shown + " #" + std::to_string(n) + " " + keyClass;
  }
};

// Name TEXT 20 (indexed), Amount FIXED POINT 8 (indexed), Town TEXT 30: 61-byte records.
class FormRecordsTest : public ::testing::Test {
 protected:
  FormRecordsTest() {
    DefinitionSpec spec;
    spec.fields = {{.name = "Name", .length = 20, .indexed = "Yes"},
                   {.name = "Amount", .type = "FIXED POINT", .length = 8, .indexed = "Yes", .decimals = "2"},
                   {.name = "Town", .length = 30}};
    spec.sequence = 0;
    dir.write("CUSTOMER.DEF", spec.bytes());
    form = *FormDefinition::read(files, "", "CUSTOMER", FormLoadSettings{}).form;
  }

  // Fields count from 1 and values from 0, so form.fields[1] describes values[0]. Without an
  // amount the field is stored blank, not as zero.
  Record customer(std::string_view name, std::optional<double> amount, std::string_view town) {
    Record r = blankRecord(form);
    r.values = {textValue(name, form.fields[1]), amount ? numberValue(*amount) : blankValue(form.fields[2]),
                textValue(town, form.fields[3])};
    return r;
  }
  // Builds the expected bytes of one record: 1 for the status, 2 zero bytes, then 20 + 8 + 30 for
  // the fields, 61 in all. The amount must come as eight finished bytes, which are spaces for a
  // blank.
  std::string recordBytesOf(char status, std::string_view name, std::string amount, std::string_view town) {
    return std::string(1, status) + std::string(2, '\0') + padText(name, 20) + amount + padText(town, 30);
  }

  testing::TempDirectory dir;
  PosixFileSystem files{dir.path(), {}};
  // FormRecords works on this object and not on a copy: tests read the new counts back from it,
  // and one renames its data file while the records are open.
  FormDefinition form;
  RecordingIndexes indexes;
};

// Records start at the first byte of the file and follow each other without gaps, so record n lies
// at (n - 1) * 61: record 4 is at 183, and 610 bytes hold 10 records.
TEST_F(FormRecordsTest, RecordsLieAtTheirPositions) {
  ASSERT_EQ(form.recordLength, 61);
  dir.write("CUSTOMER.DAT", std::string(610, ' '));
  FormRecords records(files, form, indexes);
  EXPECT_EQ(records.recordCount(), 10);
  EXPECT_EQ(records.recordPosition(1), 0u);
  EXPECT_EQ(records.recordPosition(4), 183u);
}

TEST_F(FormRecordsTest, AppendWritesTheRecordAndItsKeysAndMovesTheCounter) {
  dir.write("CUSTOMER.PPR", std::string(100, 'p'));
  FormRecords records(files, form, indexes);
  Record smith = customer("Smith", 0.0, "Leeds");
  AppendedRecord first = records.appendRecord(smith);
  EXPECT_EQ(first.number, 1);
  EXPECT_EQ(first.sequence, 1);  // a stored counter of 0 counts as 1
  Record jones = customer("Jones", std::nullopt, "York");
  AppendedRecord second = records.appendRecord(jones);
  EXPECT_EQ(second.number, 2);
  EXPECT_EQ(second.sequence, 2);
  records.close();

  EXPECT_EQ(dir.read("CUSTOMER.DAT"), recordBytesOf('L', "Smith", doubleBytes(0), "Leeds") +
                                          recordBytesOf('L', "Jones", std::string(8, ' '), "York"));
  // Both indexed fields get a key for each record, in field order. A blank amount is indexed too,
  // as a value other than zero.
  EXPECT_EQ(indexes.take(),
            (std::vector<std::string>{"append CUSTOMER.1 20 'Smith' #1 T", "append CUSTOMER.2 8 0.000000 #1 N",
                                      "append CUSTOMER.1 20 'Jones' #2 T", "append CUSTOMER.2 8 blank #2 N"}));
  // The counter is the last eight bytes of the definition file and holds the next number to give
  // out: after 1 and 2 it is 3. The .PPR image keeps it in its last eight bytes as well, at offset
  // 92 of 100.
  std::string def = dir.read("CUSTOMER.DEF");
  EXPECT_EQ(getDouble(def, def.size() - 8), 3);
  std::string image = dir.read("CUSTOMER.PPR");
  EXPECT_EQ(image.size(), 100u);
  EXPECT_EQ(getDouble(image, 92), 3);
  EXPECT_EQ(form.recordCount, 2);
  EXPECT_EQ(form.sequenceCounter, 3);
  // The append also fills in the caller's record: its number, and the old values that now match
  // what is stored.
  EXPECT_EQ(smith.number, 1);
  EXPECT_EQ(smith.oldValues, smith.values);
}

// An open form knows its record count and counter from its own writes; another writer
// of the same files (another terminal, a second FormRecords) is seen after refresh().
TEST_F(FormRecordsTest, RefreshSeesAnotherWritersRecords) {
  // Both writers share one form object, yet each keeps a record count of its own, so mine still
  // answers 1 after other has added record 2. Once refreshed it counts 2, and its next append
  // becomes record 3.
  FormRecords mine(files, form, indexes), other(files, form, indexes);
  Record r = customer("Smith", 1.0, "Leeds");
  EXPECT_EQ(mine.appendRecord(r).number, 1);
  EXPECT_EQ(other.appendRecord(r).number, 2);
  EXPECT_EQ(mine.recordCount(), 1) << "the count comes from memory";
  mine.refresh();
  EXPECT_EQ(mine.recordCount(), 2);
  AppendedRecord third = mine.appendRecord(r);
  EXPECT_EQ(third.number, 3);
  EXPECT_EQ(third.sequence, 3);
  mine.close();
  EXPECT_EQ(dir.read("CUSTOMER.DAT").size(), 3u * 61);
}

TEST_F(FormRecordsTest, TheCounterMovesOnceAndSmallImagesAndPrivateEntriesAreLeftAlone) {
  // Seven bytes have no room for an eight-byte counter, so the image must stay as it is.
  dir.write("CUSTOMER.PPR", "seven!!");
  FormRecords records(files, form, indexes);
  Record r = customer("Smith", 1.0, "Leeds");
  records.appendRecord(r);
  std::string def = dir.read("CUSTOMER.DEF");
  EXPECT_EQ(getDouble(def, def.size() - 8), 2);  // 0 was used as 1; the file now holds 2
  EXPECT_EQ(dir.read("CUSTOMER.PPR"), "seven!!");

  // With updates off, an append still gets the next number, 2, but the counter in the definition
  // file does not move on.
  records.setSequenceUpdates(false);
  EXPECT_EQ(records.appendRecord(r).sequence, 2);
  def = dir.read("CUSTOMER.DEF");
  EXPECT_EQ(getDouble(def, def.size() - 8), 2);
}

TEST_F(FormRecordsTest, ReadingGivesStatusAndValues) {
  // Two records of 61 bytes and a tail of 7: only whole records count, so there are two. A deleted
  // record still counts and can be read with its values; just its status differs.
  dir.write("CUSTOMER.DAT", recordBytesOf('L', "Smith", doubleBytes(12.5), "Leeds") +
                                recordBytesOf('D', "Jones", std::string(8, ' '), "York") + "partial");
  FormRecords records(files, form, indexes);
  EXPECT_EQ(records.recordCount(), 2);
  Record r;
  EXPECT_EQ(records.readRecord(1, r), 'L');
  EXPECT_EQ(r.number, 1);
  EXPECT_EQ(r.values[0], padText("Smith", 20));
  EXPECT_EQ(storedNumber(r.values[1]), 12.5);
  EXPECT_EQ(r.oldValues, r.values);
  EXPECT_EQ(records.readRecord(2, r), 'D');
  EXPECT_EQ(r.values[2], padText("York", 30));
  EXPECT_FALSE(storedNumber(r.values[1]));
  // Numbers below 1 or past the last whole record give status 0. Record 3 would start at the
  // partial tail.
  for (int n : {0, 3, -1}) EXPECT_EQ(records.readRecord(n, r), 0) << n;
}

TEST_F(FormRecordsTest, RewritesTouchOnlyTheKeysThatChanged) {
  FormRecords records(files, form, indexes);
  Record r = customer("Smith", 5.0, "Leeds");
  records.appendRecord(r);
  records.appendRecord(r);
  indexes.take();

  Record read;
  records.readRecord(2, read);
  read.values[2] = textValue("Bradford", form.fields[3]);
  EXPECT_TRUE(records.rewriteRecord(2, read));
  EXPECT_TRUE(indexes.take().empty());  // only an unindexed field changed

  // The amount goes from 5 to 0, so its old key is deleted and the new one inserted, both for
  // record 2. The index on the name is left alone.
  read.values[1] = numberValue(0);
  EXPECT_TRUE(records.rewriteRecord(2, read));
  EXPECT_EQ(indexes.take(),
            (std::vector<std::string>{"delete CUSTOMER.2 8 5.000000 #2 N", "insert CUSTOMER.2 8 0.000000 #2 N"}));
  // The same rewrite again must find nothing to do, so the first one has to have replaced the old
  // value 5 with 0; otherwise the key would be deleted and inserted twice.
  EXPECT_TRUE(records.rewriteRecord(2, read));
  EXPECT_TRUE(indexes.take().empty());

  Record check;
  records.readRecord(2, check);
  EXPECT_EQ(check.values[2], padText("Bradford", 30));
  // A rewrite never adds a record: number 3 is refused and the file stays at 2 * 61 = 122 bytes.
  EXPECT_FALSE(records.rewriteRecord(3, read));
  EXPECT_EQ(dir.read("CUSTOMER.DAT").size(), 122u);
}

TEST_F(FormRecordsTest, DeletingAndRewritingADeletedRecord) {
  FormRecords records(files, form, indexes);
  Record r = customer("Smith", std::nullopt, "Leeds");
  records.appendRecord(r);
  indexes.take();

  // Deleting marks the record with status 'D' in place and takes out both of its keys. The values
  // stay in the file, which is what lets the record be read and brought back below.
  EXPECT_TRUE(records.deleteRecord(1));
  EXPECT_EQ(dir.read("CUSTOMER.DAT")[0], 'D');
  EXPECT_EQ(indexes.take(),
            (std::vector<std::string>{"delete CUSTOMER.1 20 'Smith' #1 T", "delete CUSTOMER.2 8 blank #1 N"}));
  EXPECT_FALSE(records.deleteRecord(1));  // already deleted: the index is not asked again
  EXPECT_TRUE(indexes.take().empty());

  // The unchanged values of a deleted record still go back into the indexes.
  Record again;
  records.readRecord(1, again);
  // For a live record, equal old and new values mean no work on the indexes. Here the keys went
  // out with the deletion, so the status has to count as well as the values.
  EXPECT_TRUE(records.rewriteRecord(1, again));
  EXPECT_EQ(again.status, 'L');
  EXPECT_EQ(dir.read("CUSTOMER.DAT")[0], 'L');
  EXPECT_EQ(indexes.take(),
            (std::vector<std::string>{"insert CUSTOMER.1 20 'Smith' #1 T", "insert CUSTOMER.2 8 blank #1 N"}));
}

TEST_F(FormRecordsTest, AnAppendReplacesAPartialLastRecord) {
  // The file holds 61 + 13 bytes. The new record must start at 61, over the fragment: written at
  // the end, at 74, it would not lie where record 2 is looked for.
  dir.write("CUSTOMER.DAT", recordBytesOf('L', "Smith", doubleBytes(1), "Leeds") + "half a record");
  FormRecords records(files, form, indexes);
  Record r = customer("Jones", 2.0, "York");
  EXPECT_EQ(records.appendRecord(r).number, 2);
  records.close();
  std::string data = dir.read("CUSTOMER.DAT");
  EXPECT_EQ(data.size(), 122u);
  EXPECT_EQ(data.substr(61), recordBytesOf('L', "Jones", doubleBytes(2), "York"));
}

// Counting, reading and deleting must cope with a missing file and must not create it; the append
// does that.
TEST_F(FormRecordsTest, WithoutADataFileThereAreNoRecordsUntilTheFirstAppend) {
  FormRecords records(files, form, indexes);
  Record r;
  EXPECT_EQ(records.recordCount(), 0);
  EXPECT_EQ(records.readRecord(1, r), 0);
  EXPECT_FALSE(records.deleteRecord(1));
  EXPECT_FALSE(dir.exists("CUSTOMER.DAT"));
  r = customer("Smith", 1.0, "Leeds");
  EXPECT_EQ(records.appendRecord(r).number, 1);
  EXPECT_EQ(records.recordCount(), 1);
}

TEST_F(FormRecordsTest, ARecordLengthShorterThanTheFieldsKeepsRecordsInPlace) {
  // The status, the two bytes after it, the name and the amount take 31 of the 40 bytes, which
  // leaves 9 for the town. Writing all 61 bytes would run into the next record, which starts at
  // 40.
  form.recordLength = 40;  // the fields would need 61 bytes
  FormRecords records(files, form, indexes);
  Record r = customer("Smith", 1.0, "Middlesbrough");
  records.appendRecord(r);
  records.appendRecord(r);
  EXPECT_EQ(dir.read("CUSTOMER.DAT").size(), 80u);
  Record back;
  EXPECT_EQ(records.readRecord(2, back), 'L');
  EXPECT_EQ(back.values[0], padText("Smith", 20));
  EXPECT_EQ(back.values[2], padText("Middlesbr", 30));  // what fits of the last field, then blanks
}

TEST_F(FormRecordsTest, ARenamedDataFileIsFollowed) {
  FormRecords records(files, form, indexes);
  Record r = customer("Smith", 1.0, "Leeds");
  records.appendRecord(r);
  form.dataFile = "C1STOMER.DAT";  // as private entries rename it
  // The new name takes effect while the records are open: the count drops to 0 because no such
  // file exists yet, and the next append creates it. The first file keeps its single record.
  EXPECT_EQ(records.recordCount(), 0);
  records.appendRecord(r);
  EXPECT_EQ(dir.read("C1STOMER.DAT").size(), 61u);
  EXPECT_EQ(dir.read("CUSTOMER.DAT").size(), 61u);
}

// The system forms' definitions have names of their own: storage reads the form from it
// and moves the counter there, and never looks for <base>.DEF.
TEST_F(FormRecordsTest, ASystemFormIsReadAndCountedByItsOwnDefinitionName) {
  dir.write("KL.MEN", dir.read("CUSTOMER.DEF"));
  FormLoadResult loaded = FormDefinition::read(files, "", "MENUS", FormLoadSettings{}, "KL.MEN");
  ASSERT_TRUE(loaded.form);
  FormDefinition menus = *loaded.form;
  EXPECT_EQ(menus.definitionFile(), "KL.MEN");
  EXPECT_EQ(menus.dataFile, "MENUS.DAT");
  ASSERT_EQ(menus.fields.fieldCount(), 3);
  // Without the fifth argument the definition is looked for under the form's own name, and there
  // is no MENUS.DEF.
  EXPECT_EQ(FormDefinition::read(files, "", "MENUS", FormLoadSettings{}).failure,
            FormLoadResult::Failure::MissingDefinition);
  EXPECT_EQ(FormDefinition::readFieldRecords(files, "", "MENUS", "KL.MEN")->recordLength, 61);

  // Opened on menus and not on the fixture's form, so the records go to MENUS.DAT while the
  // counter, used as 1 and stored as 2, goes to KL.MEN.
  FormRecords records(files, menus, indexes);
  Record r = customer("Smith", 1.0, "Leeds");
  EXPECT_EQ(records.appendRecord(r).sequence, 1);
  records.close();
  std::string def = dir.read("KL.MEN");
  EXPECT_EQ(getDouble(def, def.size() - 8), 2);
  EXPECT_EQ(dir.read("MENUS.DAT").size(), 61u);
  EXPECT_FALSE(dir.exists("MENUS.DEF"));
}

}  // namespace
}  // namespace kl
