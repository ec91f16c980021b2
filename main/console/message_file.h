#pragma once
// The message file: blocks of CR LF text lines at fixed byte offsets. The shipped file
// is generated from data/messages; docs/messages.md says what every line is for.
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
  kStorageBlock = 5000,  // auto pack, pack and start-up recovery texts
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

struct MessageBlockShape {
  MessageBlock block;
  int lines;
};

// Every block with the number of lines it holds, in offset order.
inline constexpr MessageBlockShape kMessageBlocks[] = {
    {kFileListingBlock, 19},
    {kPrinterDialogBlock, 26},
    {kOptionsDialogBlock, 10},
    {kViewerBlock, 23},
    {kDictionaryIndexBlock, 21},
    {kVatDialogBlock, 6},
    {kStorageBlock, 9},
    {kDisplayTypeBlock, 3},
    {kStartupBlock, 14},
    {kProcedureBlock1, 135},
    {kBackupBlock, 68},
    {kRestoreBlock, 78},
    {kProcedureBlock2, 72},
    {kEntryScreenBlock, 120},
    {kEntryFunctionMenuBlock, 14},
    {kRebuildDirectoriesBlock, 5},
    {kProcedureBlock3, 88},
    {kImportSourceBlock, 2},
    {kImportBlock, 20},
    {kImportMenuBlock, 6},
    {kDbaseReportBlock, 18},
    {kCommonItemsBlock, 9},
};

// The number of lines of a block of the table above.
int messageBlockLines(MessageBlock block);

// Lines 1..count of the block at offset (missing lines read as empty texts).
// Throws RunTimeError 53 when the file is missing.
std::vector<std::string> readMessageBlock(FileSystem& files, std::string_view fileName, uint64_t offset, int count);

// All lines of a block of the table above.
std::vector<std::string> readMessageBlock(FileSystem& files, std::string_view fileName, MessageBlock block);

// Line k (1-based) of a block read, or "" past its end.
std::string messageLine(const std::vector<std::string>& lines, int k);

}  // namespace kl
