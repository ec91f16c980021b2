#pragma once
// The forms FOR loops open: found by name, loaded with their fields into the run's table
// as prefix.NAME and the four system fields, and closed again when no loop and no DO is
// open any more.
#include <string>
#include <string_view>

namespace kl {

class ProcedureRun;
struct LoopLevel;

// The temporary form's base name: SPARE with the terminal identifier written over it from
// the second character (S1ARE).
std::string temporaryFormBase(std::string_view terminalId);

// Finds the level's form (TEMP, PICKLIST or a title of BASE.DIR), loads it and adds its
// fields to the run's table. False when the run has been stopped.
bool openLoopForm(ProcedureRun& run, LoopLevel& level);
// Every loop form closed and let go, its entries removed from the table.
void closeLoopForms(ProcedureRun& run);
// Closes the files the loops keep open, before a command moves form files about; they
// open again when next used.
void releaseLoopFiles(ProcedureRun& run);

}  // namespace kl
