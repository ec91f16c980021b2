#pragma once
// The index files behind the narrow interface record writes use. Kept apart from the
// record code: the headers of the two currently define some constants alike.
#include <string>

#include "main/storage/record_indexing.h"

namespace kl {
class IndexFiles;
struct FieldDescriptor;
}  // namespace kl

namespace kl::design {

class IndexUpdates : public IndexMaintenance {
 public:
  explicit IndexUpdates(IndexFiles& indexes) : indexes_(indexes) {}
  void insertKey(std::string_view file, int length, std::string_view key, char keyClass) override;
  void insertAppendedKey(std::string_view file, int length, std::string_view key, char keyClass) override;
  void deleteKey(std::string_view file, int length, std::string_view value, int32_t recordNumber,
                 char keyClass) override;
  // base.<number> afresh from the live records of base.DAT.
  void buildIndex(const std::string& base, int recordLength, const FieldDescriptor& field, int number);
  void beginBatch();
  void endBatch();

 private:
  IndexFiles& indexes_;
};

}  // namespace kl::design
