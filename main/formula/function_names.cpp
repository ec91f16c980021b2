/*
 * Cuts eight comma-separated lines into one list of function names and stores it in the system
 * state. A name's place in the list is its function number, so the order here and in
 * FormulaFunction must agree.
 */
#include "main/formula/function_names.h"

#include <array>

#include "main/console/system_state.h"
#include "platform/bytes.h"

namespace kl {

std::vector<std::string> builtInFunctionNames() {
  // Inserting or moving a name renumbers those after it: Chr$ is the 44th name here and kChr is
  // 44.
  static const std::array<const char*, 8> kLines = {
      " Default,If,Jointext,Lookup,Round,Rounddown,Roundup,Abs,Mod,Makedate",
      " Maketime,Random,Upper,Lower,Proper",
      " Log10,Log,Sqrt,Atan,Sin,Cos,Tan,Deg_Rad,Rad_Deg,Exp",
      " Year,Month,Dayofweek,Dayofmonth,Dayofyear",
      " Spellday,Spellmonth,Datetext,Hours,Minutes,Seconds,Timeampm",
      " Lefttext,Righttext,Midtext,Lengthtext,Intext,Stringof,Chr$",
      " VATin,VATon,PlusVAT,MinusVAT,Retail",
      " Zeropad,Spacepad,Reverse",
  };
  std::vector<std::string> names;
  for (const char* line : kLines) {
    std::string_view rest = line;
    while (true) {
      size_t comma = rest.find(',');
      // Without a comma the whole rest is taken, so a line's last name is added before the loop
      // ends.
      names.push_back(trimLeft(rest.substr(0, comma)));
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  return names;
}

void loadFunctionNames(SystemState& state) { state.functionNames = builtInFunctionNames(); }

}  // namespace kl
