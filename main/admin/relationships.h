#pragma once
// The relationship store: the records of the system form RELATION (RELATION.DAT,
// definition KL.REL), found through their key index RELATION.6. A relationship links a
// key field of an owner (a form, or a procedure's input form) to a key field of a
// secondary form, for LOOKUP and for FOR loops.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "main/storage/form_definition.h"

namespace kl {

class FieldTable;
struct FormStorage;

constexpr std::string_view kRelationIndexFile = "RELATION.6";
constexpr int kRelationRecordLength = 143;
constexpr int kRelationKeyLength = 40;

// The layout KL.REL describes: six text fields of 20, 20, 20, 20, 20 and 40 bytes from
// offset 3, the sixth indexed as RELATION.6.
FormDefinition relationForm();

// The owner's title and the relationship name, each padded (or cut) to 20 characters.
std::string relationshipKey(std::string_view ownerTitle, std::string_view relationshipName);

// The record number of the relationship, 0 when there is none; letter case and
// trailing blanks of both names are ignored.
int32_t findRelationship(FormStorage& storage, std::string_view ownerTitle, std::string_view relationshipName);

// What a relationship record names, each trimmed of trailing blanks and upper-cased.
struct RelationshipNames {
  std::string secondaryTitle;
  std::string ownerKeyField;
  std::string secondaryKeyField;
};
std::optional<RelationshipNames> readRelationship(FormStorage& storage, int32_t recordNumber);

// A relationship followed to the secondary form's files.
struct ResolvedRelationship {
  enum class Failure {
    None,
    NoRelationship,   // no record for the owner and name
    NoSecondaryForm,  // BASE.DIR has no form of the secondary title: the link is broken
  };
  Failure failure = Failure::None;
  RelationshipNames names;
  std::string secondaryBase;      // the secondary form's base name
  int ownerKeyField = 0;          // in the owner's field table; 0 when it has no such field
  int secondaryKeyField = 0;      // among the secondary form's fields; 0 when none
  std::string secondaryKeyIndex;  // <secondary base>.<secondary key field>
  FieldRecords secondaryFields;   // the secondary form's field records and record length
};

// Finds the record, the secondary form in BASE.DIR, the owner's key field and the
// secondary form's key field with its index file, as look-ups and FOR loops need them.
ResolvedRelationship resolveRelationship(FormStorage& storage, std::string_view ownerTitle,
                                         std::string_view relationshipName, const FieldTable& ownerFields);

}  // namespace kl
