#pragma once
// The message file: blocks of CR LF text lines at fixed byte offsets.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace kl {

enum MessageBlock : uint64_t {
  kFileListingBlock = 902,
  kPrinterDialogBlock = 1812,
  kOptionsDialogBlock = 2406,
  kViewerBlock = 2906,
  kDictionaryIndexBlock = 3306,
  kVatDialogBlock = 3883,
  kDisplayTypeBlock = 8971,
  kStartupBlock = 8987,
  kProcedureBlock1 = 15249,
  kBackupBlock = 16831,
  kRestoreBlock = 17889,
  kProcedureBlock2 = 19189,
  kEntryScreenBlock = 20333,
  kEntryFunctionMenuBlock = 22691,
  kRebuildDirectoriesBlock = 23153,
  kProcedureBlock3 = 23345,
  kImportSourceBlock = 24789,
  kImportBlock = 24860,
  kImportMenuBlock = 25377,
  kDbaseReportBlock = 25538,
  kCommonItemsBlock = 34306,
};

// Lines 1..count of the block at offset (missing lines read as empty texts).
// Throws RunTimeError 53 when the file is missing.
std::vector<std::string> readMessageBlock(FileSystem& files, std::string_view fileName, uint64_t offset, int count);

}  // namespace kl
