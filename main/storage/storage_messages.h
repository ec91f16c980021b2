#pragma once
// The message-file lines that form storage reads (block offsets in message_file.h).

namespace kl {

// Entry-screen block.
constexpr int kEntryScreenLines = 120;
constexpr int kFormulaMandatoryLine = 118;      // the `mandatory` value "mandatory by formula"
constexpr int kChoiceListMissingLine = 119;     // before the field name
constexpr int kChoiceListMissingEndLine = 120;  // after the field name

// "Rebuild Directories" block.
constexpr int kRebuildLines = 5;
constexpr int kRebuildCaptionLine = 1;
constexpr int kDefinitionPatternLine = 2;
constexpr int kProcedurePatternLine = 3;
constexpr int kChoiceListPatternLine = 4;
constexpr int kFormSecondTextLine = 5;

}  // namespace kl
