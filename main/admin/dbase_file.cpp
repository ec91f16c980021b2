/*
 * Reads the header area in one go and steps through the descriptors 32 bytes at a time up to the
 * terminator. Field offsets come from the record length as it grows, and the record count from the
 * file size.
 */
#include "main/admin/dbase_file.h"

#include "platform/bytes.h"

namespace kl {

namespace {

constexpr size_t kDescriptorSize = 32;
constexpr char kTerminator = 13;
// The header length is an INTEGER, so no descriptor lies beyond it.
constexpr size_t kLongestHeader = 65536;

}  // namespace

std::optional<DbaseHeader> readDbaseHeader(File& file) {
  const uint64_t size = file.size();
  const std::string head = file.readAt(0, kLongestHeader);
  // The least possible is 32 bytes and a terminator.
  if (head.size() < kDescriptorSize + 1) return std::nullopt;
  DbaseHeader header;
  header.headerLength = static_cast<uint16_t>(getInteger(head, 8));
  size_t at = kDescriptorSize;
  for (; at < head.size() && head[at] != kTerminator; at += kDescriptorSize) {
    std::string_view d = std::string_view(head).substr(at, kDescriptorSize);
    DbaseField field;
    std::string_view name = d.substr(0, 11);
    field.name = std::string(name.substr(0, name.find('\0')));
    field.type = d.size() > 11 ? d[11] : ' ';
    field.length = d.size() > 16 ? static_cast<unsigned char>(d[16]) : 0;
    field.decimals = d.size() > 17 ? static_cast<unsigned char>(d[17]) : 0;
    // The record length starts at 1 for the deletion flag, so fields of 10 and 5 bytes get offsets
    // 0 and 10, and the record 16 bytes.
    field.offset = header.recordLength - 1;
    header.recordLength += field.length;
    header.fields.push_back(std::move(field));
  }
  // This must precede the subtraction below, which is unsigned and would wrap.
  if (at >= head.size() || header.headerLength > size) return std::nullopt;
  // The division drops an incomplete record at the end.
  header.recordCount = static_cast<int64_t>((size - header.headerLength) / static_cast<uint64_t>(header.recordLength));
  return header;
}

}  // namespace kl
