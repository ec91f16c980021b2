#pragma once
// The number editors of this subsystem as the settings dialogs of the administration
// subsystem take them.
#include "main/admin/number_editors.h"

namespace kl {

NumberEditors settingsNumberEditors();

}  // namespace kl
