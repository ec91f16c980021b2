// The entry screen of the sample application in a real terminal: a customer added, found
// again, changed and deleted, and the files afterwards as sound as before.
#include <gtest/gtest.h>

#include "main/storage/field_values.h"
#include "main/storage/form_records.h"
#include "main/storage/index_store.h"
#include "platform/bytes.h"
#include "platform/posix_file_system.h"
#include "tests/faults/store_checks.h"
#include "tests/support/shipped_files.h"
#include "tests/support/storage_report_log.h"
#include "tests/support/temp_directory.h"
#include "tests/support/tmux_session.h"

namespace kl {
namespace {

// Drives the built program through a terminal and then reads its files directly. Each step waits
// for text that proves the last key was handled, and stops the test if it does not come, since
// later keys would land on the wrong screen.
TEST(EntryScreenE2e, ACustomerIsAddedChangedAndDeleted) {
  testing::TempDirectory dir;
  testing::copyBuiltSample(dir.path());
  PosixFileSystem files(dir.path(), DriveMap{});
  FormDefinition form = *FormDefinition::read(files, "", "CUSTOMER", FormLoadSettings{}).form;
  // Taken before the program starts, as the base for the numbers below: with 100 records the blank
  // form says New Record 101, and 102 once the customer is saved.
  const int32_t before = form.recordCount;

  testing::TmuxSession term("KLP=harbour ./KL", dir.path());
  // The first screen gets a longer limit because the program has to start up.
  ASSERT_TRUE(term.waitFor("1   Customers", 15000)) << term.capture();
  term.sendKeys("1", true);
  ASSERT_TRUE(term.waitFor("New Record " + std::to_string(before + 1))) << term.capture();
  // The line editor drops keys typed ahead of it, as held-down keys would repeat: each
  // field is typed once the cursor is in it.
  term.sendKeys("5001", true);
  // The comma is put in by the number editor, so this text shows that the field took the digits.
  ASSERT_TRUE(term.waitFor("5,001")) << term.capture();
  term.sendKeys("Enter");
  // The name field's message appears when the cursor arrives there, which makes it the sign that
  // typing may begin.
  ASSERT_TRUE(term.waitFor("The customer's name as it appears on invoices")) << term.capture();
  term.sendKeys("Test Mariners", true);
  ASSERT_TRUE(term.waitFor("Test Mariners")) << term.capture();
  term.sendKeys("Enter");
  term.sendKeys("F2");
  // The number has moved on by one, so the save is done and the form is blank again.
  ASSERT_TRUE(term.waitFor("New Record " + std::to_string(before + 2))) << term.capture();
  // The new customer is the last record.
  term.sendKeys("F4");
  ASSERT_TRUE(term.waitFor("Record " + std::to_string(before + 1) + " of")) << term.capture();
  ASSERT_TRUE(term.waitFor("Test Mariners")) << term.capture();
  // Passes over the customer number unchanged to reach the name.
  term.sendKeys("Enter");
  ASSERT_TRUE(term.waitFor("The customer's name as it appears on invoices")) << term.capture();
  term.sendKeys("F6");
  // F6 empties the field; typing waits until the old name is gone so that the two cannot mix.
  ASSERT_TRUE(term.waitForGone("Test Mariners")) << term.capture();
  term.sendKeys("Test Chandlers", true);
  ASSERT_TRUE(term.waitFor("Test Chandlers")) << term.capture();
  term.sendKeys("Enter");
  term.sendKeys("F2");
  ASSERT_TRUE(term.waitFor("saved")) << term.capture();
  // The notice has to come and go before F7, or the key might be pressed while the screen is still
  // busy with the save.
  ASSERT_TRUE(term.waitForGone("saved")) << term.capture();
  term.sendKeys("F7");
  ASSERT_TRUE(term.waitFor("Delete this record ? (y/n)")) << term.capture();
  term.sendKeys("y", true);
  ASSERT_TRUE(term.waitFor("deleted")) << term.capture();
  ASSERT_TRUE(term.waitFor("New Record")) << term.capture();
  term.sendKeys("Escape");
  ASSERT_TRUE(term.waitFor("1   Customers")) << term.capture();
  term.sendKeys("Escape");
  ASSERT_TRUE(term.waitFor("Finished (y/n)")) << term.capture();
  term.sendKeys("y", true);
  ASSERT_TRUE(term.waitFor("Thank you for using Kelvane")) << term.capture();

  // Read again because the copy from the start still holds the old count.
  form = *FormDefinition::read(files, "", "CUSTOMER", FormLoadSettings{}).form;
  // Deleting marks the record and keeps its place, so the count stays one higher than at the
  // start.
  ASSERT_EQ(form.recordCount, before + 1);
  testing::StorageReportLog report;
  IndexStore indexes(files, report);
  FormRecords records(files, form, indexes);
  Record added;
  // The status comes back as the result, while the values of a deleted record are still filled in.
  // They hold the changed name, so the second save reached the file too.
  EXPECT_EQ(records.readRecord(before + 1, added), kDeletedRecord);
  EXPECT_EQ(trimRight(added.values[1]), "Test Chandlers");
  EXPECT_EQ(storedNumber(added.values[0]), 5001);
  // The add, the change and the delete all touch the indexes, which must still agree with the
  // records.
  testing::IndexAgreement agreement = testing::compareIndexes(files, form);
  EXPECT_TRUE(agreement.agrees()) << agreement.describe();
}

TEST(EntryScreenE2e, AMisspeltWordInATextBlockIsCorrectedAndSaved) {
  testing::TempDirectory dir;
  testing::copyBuiltSample(dir.path());
  PosixFileSystem files(dir.path(), DriveMap{});
  const int32_t before = FormDefinition::read(files, "", "CUSTOMER", FormLoadSettings{}).form->recordCount;

  testing::TmuxSession term("KLP=harbour ./KL", dir.path());
  ASSERT_TRUE(term.waitFor("1   Customers", 15000)) << term.capture();
  term.sendKeys("1", true);
  ASSERT_TRUE(term.waitFor("New Record")) << term.capture();
  term.sendKeys("5002", true);
  ASSERT_TRUE(term.waitFor("5,002")) << term.capture();
  term.sendKeys("Enter");
  ASSERT_TRUE(term.waitFor("The customer's name as it appears on invoices")) << term.capture();
  term.sendKeys("Spelling Trial", true);
  ASSERT_TRUE(term.waitFor("Spelling Trial")) << term.capture();
  // The notes, a TEXT BLOCK on the second page.
  term.sendKeys("PgDn");
  ASSERT_TRUE(term.waitFor("Anything worth remembering about the customer")) << term.capture();
  // The blank after the word is typed too, and is still there after the correction.
  term.sendKeys("Delivry ", true);
  ASSERT_TRUE(term.waitFor("Delivry")) << term.capture();
  term.sendKeys("C-s");
  ASSERT_TRUE(term.waitFor("4   delivery")) << term.capture();
  // Picks the suggestion by its number in the list, so the word has to stay fourth there.
  term.sendKeys("4", true);
  term.sendKeys("Enter");
  // The list offers the word in small letters; the capital of the misspelt word is carried over to
  // the correction.
  ASSERT_TRUE(term.waitFor("Delivery ")) << term.capture();
  term.sendKeys("F2");
  // This number shows that the record is on disk, so the files can be read although the program is
  // still running at its menu.
  ASSERT_TRUE(term.waitFor("New Record " + std::to_string(before + 2))) << term.capture();
  term.sendKeys("Escape");
  ASSERT_TRUE(term.waitFor("1   Customers")) << term.capture();

  FormDefinition form = *FormDefinition::read(files, "", "CUSTOMER", FormLoadSettings{}).form;
  testing::StorageReportLog report;
  IndexStore indexes(files, report);
  FormRecords records(files, form, indexes);
  Record added;
  ASSERT_EQ(records.readRecord(before + 1, added), kLiveRecord);
  int notes = form.fields.find("NOTES");
  // find counts fields from 1 and values counts from 0, hence the minus one.
  EXPECT_EQ(trimRight(added.values[size_t(notes - 1)]).substr(0, 8), "Delivery");
}

TEST(EntryScreenE2e, ACustomerIsFoundByTheStartOfTheNameAndChosenFromTheList) {
  testing::TempDirectory dir;
  testing::copyBuiltSample(dir.path());
  testing::TmuxSession term("KLP=harbour ./KL", dir.path());
  ASSERT_TRUE(term.waitFor("1   Customers", 15000)) << term.capture();
  term.sendKeys("1", true);
  ASSERT_TRUE(term.waitFor("New Record")) << term.capture();
  term.sendKeys("Enter");
  ASSERT_TRUE(term.waitFor("The customer's name as it appears on invoices")) << term.capture();
  // The search ignores case and the star stands for the rest of the name.
  term.sendKeys("smi*", true);
  ASSERT_TRUE(term.waitFor("smi*")) << term.capture();
  term.sendKeys("F3");
  ASSERT_TRUE(term.waitFor("PgUp/Dn=Browse  F3=Mid-Text Search")) << term.capture();
  std::string list = term.capture();
  EXPECT_NE(list.find("1   Smith & Sons Boatyard"), std::string::npos) << list;
  EXPECT_NE(list.find("2   Smithson Marine"), std::string::npos) << list;
  // Blacksmith has the letters in the middle, so a search by the start of the name must leave it
  // out.
  EXPECT_EQ(list.find("Blacksmith"), std::string::npos) << list;
  term.sendKeys("Down");
  term.sendKeys("Enter");
  // Down moves from the first entry to the second, which is record 84 in the sample data;
  // reordering that data breaks this line.
  ASSERT_TRUE(term.waitFor("Record 84 of")) << term.capture();
  ASSERT_TRUE(term.waitFor("Jenny Smithson")) << term.capture();
  term.sendKeys("Escape");
  ASSERT_TRUE(term.waitFor("1   Customers")) << term.capture();
}

}  // namespace
}  // namespace kl
