/*
 * Checks how a relationship between two forms is stored, found by its key and resolved to the
 * fields and index of the secondary form. The fixture writes a definition and a form directory to
 * a temporary data directory, and add() appends relationship records through the same storage that
 * the look-ups use. findRelationship gives a record number, readRelationship the names in that
 * record, and resolveRelationship goes from owner and name to the secondary form's definition.
 * Record numbers start at 1, so 0 can stand for not found.
 */
#include "main/admin/relationships.h"

#include <gtest/gtest.h>

#include "main/storage/directory_files.h"
#include "main/storage/field_table.h"
#include "main/storage/form_records.h"
#include "main/storage/form_storage.h"
#include "tests/storage/storage_fixtures.h"
#include "tests/support/headless_system.h"
#include "tests/support/storage_report_log.h"

namespace kl {
namespace {

// A data directory with the form Customers (CUST, key field CUSTNO indexed) and the
// relationships that the owner Orders uses.
class RelationshipsTest : public ::testing::Test {
 protected:
  RelationshipsTest() : storage(sys.files, report) {
    testing::DefinitionSpec cust;
    cust.title = "Customers";
    cust.fields = {{.name = "NAME", .length = 30}, {.name = "CUSTNO", .length = 6, .indexed = "Yes"}};
    sys.dir.write("CUST.DEF", cust.bytes());
    sys.dir.write("BASE.DIR", FormDirectoryEntry{"Customers", "", "CUST"}.toBytes());
    // The order of these calls gives the field numbers: CUSTOMER NO becomes field 2, which the
    // resolving test expects.
    owner.addField(field("ORDER NO"));
    owner.addField(field("CUSTOMER NO"));
    owner.addRecordSystemEntries();
  }

  static FieldDescriptor field(const std::string& name) {
    FieldDescriptor f;
    f.name = name;
    return f;
  }

  // Appends a relationship record; key defaults to the owner and name it should hold.
  int32_t add(const std::string& ownerTitle, const std::string& name, const std::string& secondary,
              const std::string& ownerKey, const std::string& secondaryKey, const std::string& key = "") {
    FormDefinition form = relationForm();
    // The records share storage.indexes with the look-ups, so a record appended here can be found
    // through storage afterwards.
    FormRecords records(sys.files, form, storage.indexes);
    Record r = blankRecord(form);
    // The values must stand in the field order of the relation form, with the key sixth. Passing a
    // key of its own makes a record whose key disagrees with its titles.
    r.values = {ownerTitle,   secondary, ownerKey,
                secondaryKey, name,      key.empty() ? relationshipKey(ownerTitle, name) : key};
    // Pads or cuts each value to its field's length. The form counts fields from 1 while r.values
    // counts from 0, hence f - 1.
    for (int f = 1; f <= 6; ++f) r.values[f - 1].resize(static_cast<size_t>(form.fields[f].length), ' ');
    return records.appendRecord(r).number;
  }

  // storage is built from sys.files and report, and members are initialised in the order they are
  // declared, so both must stay above it.
  testing::HeadlessSystem sys;
  testing::StorageReportLog report;
  FormStorage storage;
  FieldTable owner;
};

TEST_F(RelationshipsTest, TheRecordHasTheLayoutOfKlRel) {
  add("Orders", "Customer", "Customers", "Customer No", "custno");
  std::string bytes = sys.dir.read("RELATION.DAT");
  // Three leading bytes, five fields of 20 and a key of 40 make 3 + 100 + 40 = 143, so the key
  // starts at 103.
  ASSERT_EQ(bytes.size(), 143u);
  // The explicit length is needed because a plain literal would end at the first zero byte.
  EXPECT_EQ(bytes.substr(0, 3), std::string("L\0\0", 3));
  EXPECT_EQ(bytes.substr(3, 20), "Orders              ");
  EXPECT_EQ(bytes.substr(23, 20), "Customers           ");
  EXPECT_EQ(bytes.substr(103, 40), "Orders              Customer            ");
  // An index file is named after the base name and the field number; the key is field 6.
  EXPECT_TRUE(sys.dir.exists("RELATION.6"));
}

TEST_F(RelationshipsTest, FindIgnoresLetterCaseOfBothNames) {
  EXPECT_EQ(findRelationship(storage, "Orders", "Customer"), 0);  // no files yet
  add("Orders", "Customer", "Customers", "Customer No", "custno");
  int32_t second = add("Orders", "Supplier", "Suppliers", "Supplier No", "suppno");
  EXPECT_EQ(findRelationship(storage, "ORDERS", "customer"), 1);
  EXPECT_EQ(findRelationship(storage, "orders", "Customer  "), 1);
  EXPECT_EQ(findRelationship(storage, "Orders", "SUPPLIER"), second);
  EXPECT_EQ(findRelationship(storage, "Invoices", "Customer"), 0);
  // The whole name has to match: the beginning of a name finds nothing.
  EXPECT_EQ(findRelationship(storage, "Orders", "Cust"), 0);
}

TEST_F(RelationshipsTest, ARecordWhoseKeyDoesNotMatchItsOwnerIsNotFound) {
  // The titles say Orders but the key says Old Orders. The search goes by the key alone, so the
  // record answers to the old owner.
  add("Orders", "Customer", "Customers", "Customer No", "custno", relationshipKey("Old Orders", "Customer"));
  EXPECT_EQ(findRelationship(storage, "Orders", "Customer"), 0);
  EXPECT_EQ(findRelationship(storage, "Old Orders", "Customer"), 1);
}

TEST_F(RelationshipsTest, ResolvesToTheSecondaryFormsKeyIndex) {
  add("Orders", "Customer", "customers", "Customer No", "custno");
  std::optional<RelationshipNames> names = readRelationship(storage, 1);
  ASSERT_TRUE(names);
  // Names come back in capitals and without padding, whatever case they were stored in, which lets
  // them be compared with field names such as CUSTNO.
  EXPECT_EQ(names->secondaryTitle, "CUSTOMERS");
  EXPECT_EQ(names->ownerKeyField, "CUSTOMER NO");
  EXPECT_EQ(names->secondaryKeyField, "CUSTNO");
  EXPECT_FALSE(readRelationship(storage, 2));

  ResolvedRelationship r = resolveRelationship(storage, "orders", "CUSTOMER", owner);
  EXPECT_EQ(r.failure, ResolvedRelationship::Failure::None);
  EXPECT_EQ(r.secondaryBase, "CUST");
  EXPECT_EQ(r.ownerKeyField, 2);
  EXPECT_EQ(r.secondaryKeyField, 2);
  EXPECT_EQ(r.secondaryKeyIndex, "CUST.2");
  // The three leading bytes of a record count as well: 3 + 30 + 6 = 39.
  EXPECT_EQ(r.secondaryFields.recordLength, 39);
  ASSERT_EQ(r.secondaryFields.fields.size(), 2u);
}

TEST_F(RelationshipsTest, MissingAndBrokenRelationships) {
  add("Orders", "Supplier", "Suppliers", "Supplier No", "suppno");
  // The secondary form exists, but neither form has a field called Nothing. This is not reported
  // as a failure: the field numbers are 0 and the index name is empty, so a caller has to check
  // those besides the failure value.
  add("Orders", "Wrong Key", "Customers", "Nothing", "nothing");
  EXPECT_EQ(resolveRelationship(storage, "Orders", "Customer", owner).failure,
            ResolvedRelationship::Failure::NoRelationship);
  EXPECT_EQ(resolveRelationship(storage, "Orders", "Supplier", owner).failure,
            ResolvedRelationship::Failure::NoSecondaryForm);
  ResolvedRelationship r = resolveRelationship(storage, "Orders", "Wrong Key", owner);
  EXPECT_EQ(r.failure, ResolvedRelationship::Failure::None);
  EXPECT_EQ(r.ownerKeyField, 0);
  EXPECT_EQ(r.secondaryKeyField, 0);
  EXPECT_EQ(r.secondaryKeyIndex, "");
}

// Found by fuzzing: a damaged BASE.DIR whose file name holds a zero byte, or a drive letter
// that stands for no folder, made the look-up of the definition fail with a run-time error.
TEST_F(RelationshipsTest, AFormDirectoryNameThatNamesNoFileFindsNoDefinition) {
  add("Orders", "Supplier", "Suppliers", "Supplier No", "suppno");
  for (std::string name : {std::string("SU\0PP", 5), std::string("Q:SUPP")}) {
    // The directory is replaced each time and does list Suppliers, so the title is found and the
    // failure stays None. Only the definition cannot be read, which shows as an empty field table.
    sys.dir.write("BASE.DIR", FormDirectoryEntry{"Suppliers", "", name}.toBytes());
    ResolvedRelationship r = resolveRelationship(storage, "Orders", "Supplier", owner);
    EXPECT_EQ(r.failure, ResolvedRelationship::Failure::None);
    EXPECT_EQ(r.secondaryKeyField, 0);
    EXPECT_TRUE(r.secondaryFields.fields.empty());
  }
}

}  // namespace
}  // namespace kl
