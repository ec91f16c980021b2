/*
 * Supplies the fixed table of function names as a fresh list on each call.
 */
#include "main/startup/function_names.h"

namespace kl {

std::vector<std::string> formulaFunctionNames() {
  // New names belong at the end: one inserted earlier moves every later name up by one code, and
  // formulas translated before would then refer to different functions.
  return {"Default",    "If",         "Jointext",   "Lookup",    "Round",      "Rounddown",  "Roundup",
          "Abs",        "Mod",        "Makedate",   "Maketime",  "Random",     "Upper",      "Lower",
          "Proper",     "Log10",      "Log",        "Sqrt",      "Atan",       "Sin",        "Cos",
          "Tan",        "Deg_Rad",    "Rad_Deg",    "Exp",       "Year",       "Month",      "Dayofweek",
          "Dayofmonth", "Dayofyear",  "Spellday",   "Spellmonth", "Datetext",  "Hours",      "Minutes",
          "Seconds",    "Timeampm",   "Lefttext",   "Righttext", "Midtext",    "Lengthtext", "Intext",
          "Stringof",   "Chr$",       "VATin",      "VATon",     "PlusVAT",    "MinusVAT",   "Retail",
          "Zeropad",    "Spacepad",   "Reverse"};
}

}  // namespace kl
