#pragma once
// Writing form definition files: the bytes that readDefinitionFile reads back, and the
// designer's own attributes in the bytes of a field record the system does not interpret.
#include <string>
#include <string_view>

#include "main/storage/definition_file.h"

namespace kl::design {

inline constexpr int kPages = 4;
inline constexpr int kPageColumns = 80;
inline constexpr int kMaxRecordLength = 32767;  // the record length is a 16-bit INTEGER

// Bytes 8-9 (reserved), 67-69 (a designer attribute) and 104-105 (a designer attribute;
// this designer writes the field number there).
int reservedOf(const FieldDefRecord& record);
std::string designerOf(const FieldDefRecord& record);
int tagOf(const FieldDefRecord& record);
void setReserved(FieldDefRecord& record, int value);
void setDesigner(FieldDefRecord& record, std::string_view text);
void setTag(FieldDefRecord& record, int value);

std::string fieldRecordBytes(const FieldDefRecord& record);
std::string encodeDefinition(const DefinitionFile& definition, double sequence);

// A definition file's items and its sequence counter as stored (the last 8 bytes).
struct StoredDefinition {
  DefinitionFile definition;
  double sequence = 0;
};
StoredDefinition readDefinitionBytes(std::string bytes);

// A text line of a file: the text and CR LF.
std::string textLine(std::string_view text);

}  // namespace kl::design
