#pragma once
// A stored value as an export writes it: texts without their padding (a text block's lines
// joined with blanks), dates and times as the system shows them, other numbers plain (a
// whole number, or as many places as a FIXED POINT field shows).
// Code page 437, as stored.
#include <string>
#include <string_view>

#include "main/console/system_state.h"
#include "platform/file_system.h"
#include "tools/kldesign/record_cells.h"

namespace kl::design {

std::string exportedText(std::string_view stored, const CellFormat& format, const Settings& settings);

// The date order and separator of the common configuration file KL.C0 (the defaults when
// it is missing).
Settings exportSettings(FileSystem& files);

}  // namespace kl::design
