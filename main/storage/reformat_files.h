#pragma once
// The files by which a reformat of a form's data (after its design changed) marks its
// work in the data directory, so that start-up recovery can put an interrupted one back.
//
// The protocol, in this order: RECOVER.INF names the form; <base>.DEF is renamed to
// OLD+255+.DEF, then <base>.DAT to TEMP+255+.DAT; the new definition, data and indexes
// take their places; OLD+255+.DEF is deleted (the reformat is complete from here on),
// then TEMP+255+.DAT. So OLD+255+.DEF exists exactly while the new design may be
// incomplete, and TEMP+255+.DAT without it is a leftover of a complete reformat.
//
// RECOVER.INF:
//   OFFSET  SIZE  MEANING
//        0     8  not read; written as "REFORMAT"
//        8     8  the form's base name, padded with blanks
#include <optional>
#include <string>
#include <string_view>

namespace kl {

inline constexpr std::string_view kOldDefinitionFile = "OLD\xFF.DEF";
inline constexpr std::string_view kOldDataFile = "TEMP\xFF.DAT";
inline constexpr std::string_view kRecoverInfoFile = "RECOVER.INF";

std::string recoverInfoBytes(std::string_view base);
// The form RECOVER.INF names: nothing when the file is shorter than 16 bytes or the name
// is no plain base name (a damaged file must not lead recovery to other files).
std::optional<std::string> recoverInfoBase(std::string_view bytes);

}  // namespace kl
