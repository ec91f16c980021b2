#pragma once
// Subindexes: nine temporary indexes per terminal that a procedure fills inside a record
// loop (SUBINDEX field AS n) and walks later (FOR ... WITH SUBINDEXn), so that it can visit
// records in an order no permanent index gives, or only some of them. Subindex n lives in
// SUBINDEX.n with the terminal identifier written over the name from its second
// character (S1BINDEX.2), an index file whose keys are the field's value and the record
// number. A run begins by deleting every subindex file of its terminal; the files share
// one lock file (S1BINDEX.LOC), which goes with the last of them.
#include <array>
#include <string>
#include <string_view>

namespace kl {

class ProcedureRun;
struct LoopLevel;

constexpr int kSubindexCount = 9;

// What subindex n is keyed on, for the run.
struct SubindexKey {
  std::string fieldName;  // prefix.FIELD; empty while the subindex is unassigned
  int width = 0;
  char kind = 'T';
};

// Subindex n at [n]; [0] is unused.
using SubindexTable = std::array<SubindexKey, kSubindexCount + 1>;

// What one SUBINDEX statement of a loop level fills, settled on its first execution.
struct SubindexFill {
  int number = 0;
  int field = 0;  // the key field's run entry
  std::string file;
};

std::string subindexFileName(std::string_view terminalId, int number);
// The number a statement or criterion names by its last character: 1 unless a digit 1..9.
int subindexNumber(char last);

void runSubindex(ProcedureRun& run);
// CLEAR RECORDS FROM SUBINDEX n (X meaning 1): the subindex is unassigned and its file goes.
void clearSubindex(ProcedureRun& run, std::string_view number);
void removeSubindexFiles(ProcedureRun& run);
// A FOR ... WITH SUBINDEXn level walks the subindex's file with its key.
void useSubindex(ProcedureRun& run, LoopLevel& level);
// After an EVEN PAGE PRINT restart every SUBINDEX statement settles its subindex again.
void settleSubindexesAgain(ProcedureRun& run);

}  // namespace kl
