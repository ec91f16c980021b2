#pragma once

namespace kl {

struct SystemState;

// "Rebuild Directories": lists every form definition, procedure and choice list file of
// the data directory anew in BASE.DIR, PROC.DIR and CHOICES.DIR, sorted by title. Files
// of those kinds too short to carry a title are deleted. The file patterns, the caption
// and the second text of form entries come from the message file; a pattern that could
// match other kinds of file (no fixed extension) leaves its list untouched.
void rebuildDirectories(SystemState& state);

}  // namespace kl
