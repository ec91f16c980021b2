#pragma once
// Search and browse (F3 in the entry screen): the current field's value looked up through
// the field's index, or by reading the data file, and the user's pick from a browse list
// when several records qualify. Index searches read only the entries of the pages shown.
#include <cstdint>

#include "main/entry/record_scan.h"

namespace kl {

struct FormStorage;
struct SystemState;
class FieldLoop;

struct SearchOutcome {
  int32_t record = 0;  // the record to display; 0: none, the screen keeps its record
  bool more = false;   // a sequential search that F3 can take on from the next record
};

class RecordSearch {
 public:
  RecordSearch(SystemState& state, FormStorage& storage) : state_(state), storage_(storage) {}

  // firstSearch forgets where the last sequential search stopped; otherwise it goes on
  // from the record after it with the same value.
  SearchOutcome searchRecords(FieldLoop& loop, char viewedStatus, bool firstSearch);

 private:
  // Where the last sequential search stopped.
  struct Position {
    RecordScan scan;
    bool active = false;
    int32_t record = 0;  // the last match; the next search starts after it
    bool secondPassFollows = false;
  };

  SearchOutcome sequentialSearch(FormRecords& records);

  SystemState& state_;
  FormStorage& storage_;
  Position position_;
};

}  // namespace kl
