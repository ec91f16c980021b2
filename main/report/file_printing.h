#pragma once
// Printing a text file as it stands (the viewer's F10): the printer's set-up codes, the
// file's lines, and the reset code at the end. A page-break line of an output file goes
// to the printer as a form feed; the top-margin lines after it are in the file already.
#include <string>

namespace kl {

struct SystemState;

// The printer of this workplace, its codes from the definition file; a missing file
// prints nothing but the codes.
void printTextFile(SystemState& state, const std::string& file, const std::string& printerDefinitionFile);

}  // namespace kl
