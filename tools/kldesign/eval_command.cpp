/*
 * Evaluates one formula against fields made up on the command line and prints the outcome as a
 * JSON object. runEval parses the options, builds a system state over a headless terminal and the
 * current folder, converts each field's text to its stored form, translates the formula and passes
 * it to the engine. Text comes in as UTF-8, is held in code page 437 and is converted back on
 * output. Bad options, field values that do not convert and an unknown --own return 2; a formula
 * that fails still returns 0, with error set to 1 in the JSON.
 */
#include "tools/kldesign/eval_command.h"

#include <cstdio>
#include <ctime>
#include <iostream>
#include <optional>

#include "main/console/message_file.h"
#include "main/console/system_state.h"
#include "main/formula/formula_engine.h"
#include "main/formula/function_names.h"
#include "main/formula/number_text.h"
#include "main/formula/stored_value.h"
#include "main/formula/translate.h"
#include "main/storage/field_table.h"
#include "platform/bytes.h"
#include "platform/code_page.h"
#include "platform/headless_terminal.h"
#include "platform/posix_file_system.h"

namespace kl::design {

namespace {

const char* const kUsage =
    "usage: kldesign eval [--date-order UK|US] [--number-format 1|2] [--separator /|-]\n"
    "                     [--vat R1,R2,R3,R4,R5] [--global N]\n"
    "                     [--field 'NAME:TYPE[:LENGTH[:DECIMALS]]=VALUE']... [--own NAME] [--] FORMULA\n";

// The type names --field accepts, compared after trimming and upper-casing, so "fixed point" works
// too.
const char* const kTypeNames[] = {"TEXT",        "TEXT BLOCK",  "FORMATTED TEXT", "CHOICE", "INTEGER",
                                  "FIXED POINT", "FLOATING PT", "DATE",           "TIME"};

// Thrown anywhere in the option parsing and caught in runEval, which adds the usage text.
struct UsageError {
  std::string message;
};

// The value stays text until all options are read, because its conversion takes the settings and a
// later option may still change them.
struct FieldOption {
  FieldDescriptor field;
  std::string value;  // as typed, code page 437
};

struct EvalOptions {
  Settings settings;
  double globalNumber = 0;
  std::vector<FieldOption> fields;
  std::string own;
  std::string formula;
};

// Strict numbers for options: the whole text must be read.
double optionNumber(const std::string& text, const std::string& option) {
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it cannot use, so "12x" leaves the x and is refused. Empty
  // text needs its own test, as there the end is reached without reading a number.
  if (text.empty() || *end != '\0') throw UsageError{option + " wants a number, not \"" + text + "\""};
  return value;
}

std::vector<std::string> split(const std::string& text, char separator) {
  // Starting with one empty part means the result is never empty. Neighbouring separators give
  // empty parts: "A::3" becomes "A", "" and "3".
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == separator)
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

FieldOption fieldOption(const std::string& spec) {
  // Only the first equals sign divides the text, so the value may hold more of them, and colons
  // too: NOTE:TEXT:10=a=b:c has the value a=b:c.
  size_t equals = spec.find('=');
  if (equals == std::string::npos) throw UsageError{"--field wants NAME:TYPE[:LENGTH[:DECIMALS]]=VALUE"};
  std::vector<std::string> parts = split(spec.substr(0, equals), ':');
  if (parts.size() < 2 || parts.size() > 4 || trim(parts[0]).empty())
    throw UsageError{"--field wants NAME:TYPE[:LENGTH[:DECIMALS]]=VALUE"};
  FieldOption option;
  FieldDescriptor& f = option.field;
  f.name = upperCase(trim(fromUtf8(parts[0])));
  f.typeName = upperCase(trim(parts[1]));
  bool known = false;
  for (const char* type : kTypeNames) known = known || f.typeName == type;
  if (!known) throw UsageError{"unknown field type \"" + parts[1] + "\""};
  f.keyClass = keyClassOf(f.typeName);
  double length = parts.size() >= 3 ? optionNumber(parts[2], "LENGTH") : (f.keyClass == 'N' ? 8 : 20);
  // The upper limit also keeps the casts to 16 bits below within range.
  if (length < 1 || length > 4000) throw UsageError{"LENGTH must lie between 1 and 4000"};
  f.displayWidth = static_cast<int16_t>(length);
  // A number takes eight stored bytes whatever LENGTH says, so PRICE:FIXED POINT:6:2=1.5 is
  // displayed 6 wide but stored in 8.
  f.length = static_cast<int16_t>(f.keyClass == 'N' ? 8 : length);
  if (parts.size() == 4) f.decimals = static_cast<int16_t>(optionNumber(parts[3], "DECIMALS"));
  option.value = fromUtf8(spec.substr(equals + 1));
  return option;
}

EvalOptions parseOptions(const std::vector<std::string>& args) {
  EvalOptions o;
  // A flag, not a test for empty text, so that an empty argument still counts as the formula.
  bool haveFormula = false;
  bool optionsEnded = false;  // after "--" every argument is the formula, even "--5"
  // Only two dashes start an option, so an argument such as -5 is taken as the formula without a
  // preceding "--".
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--" && !optionsEnded) {
      optionsEnded = true;
    } else if (!optionsEnded && a.size() > 2 && a.starts_with("--")) {
      // Each option takes a value, so this is checked before the name is looked at. The next
      // argument is consumed even if it starts with dashes itself.
      if (i + 1 >= args.size()) throw UsageError{a + " wants a value"};
      const std::string& v = args[++i];
      if (a == "--date-order") {
        if (v != "UK" && v != "US") throw UsageError{"--date-order is UK or US"};
        o.settings.dateOrder = v;
      } else if (a == "--number-format") {
        if (v != "1" && v != "2") throw UsageError{"--number-format is 1 or 2"};
        o.settings.numberFormat = v == "1" ? 1 : 2;
      } else if (a == "--separator") {
        if (v != "/" && v != "-") throw UsageError{"--separator is / or -"};
        o.settings.dateSeparator = v == "/" ? 1 : 2;
      } else if (a == "--vat") {
        std::vector<std::string> rates = split(v, ',');
        if (rates.size() > 5) throw UsageError{"--vat takes at most five rates"};
        // Rates left out become zero: "20,5" gives 20, 5, 0, 0, 0. The check above keeps the loop
        // inside these five places.
        o.settings.vatRates = {0, 0, 0, 0, 0};
        for (size_t r = 0; r < rates.size(); ++r) o.settings.vatRates[r] = optionNumber(rates[r], "--vat");
      } else if (a == "--global") {
        o.globalNumber = optionNumber(v, "--global");
      } else if (a == "--field") {
        o.fields.push_back(fieldOption(v));
      } else if (a == "--own") {
        o.own = upperCase(trim(fromUtf8(v)));
      } else {
        throw UsageError{"unknown option " + a};
      }
    } else if (!haveFormula) {
      o.formula = fromUtf8(a);
      haveFormula = true;
    } else {
      throw UsageError{"one formula only"};
    }
  }
  if (!haveFormula) throw UsageError{"no formula"};
  return o;
}

LocalDateTime localNow() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  LocalDateTime now;
  // The C library counts years from 1900 and months from 0, so 124 and 2 stand for March 2024.
  now.date = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
  now.hour = tm.tm_hour;
  now.minute = tm.tm_min;
  now.second = tm.tm_sec;
  return now;
}

// The row-2 messages of the engine, as lines of text.
class TextMessageLine : public MessageLine {
 public:
  explicit TextMessageLine(std::string& out) : out_(out) {}
  void show(const std::vector<TimedMessage>& messages) override {
    // Only the text is kept; how long a message would stay on the screen plays no part here.
    for (const TimedMessage& m : messages) out_ += toUtf8(m.text) + "\n";
  }

 private:
  // Borrowed, so the string must outlive this object; runEval passes its err.
  std::string& out_;
};

std::string jsonBool(bool value) { return value ? "true" : "false"; }

}  // namespace

std::string jsonString(std::string_view bytes) {
  std::string out = "\"";
  for (char ch : bytes) {
    // Without the unsigned cast, bytes from 0x80 up could be negative and would be escaped as
    // control characters.
    auto c = static_cast<uint8_t>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c == 0x7F) {
      // Room for the backslash, the u, four hexadecimal digits and the closing zero, seven
      // characters in all.
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else if (c < 0x80) {
      out += ch;
    } else {
      // Code page 437 bytes leave as UTF-8: 0x82 becomes é.
      appendUtf8(out, unicodeOf(c));
    }
  }
  return out + "\"";
}

int runEval(const std::vector<std::string>& args, std::string& out, std::string& err) {
  EvalOptions options;
  try {
    options = parseOptions(args);
  } catch (const UsageError& e) {
    err += "kldesign eval: " + e.message + "\n" + kUsage;
    return 2;
  }

  HeadlessTerminal terminal;
  terminal.setTime(localNow());
  PosixFileSystem files(".", DriveMap{});
  SystemState state(terminal, files);
  state.settings = options.settings;
  state.globalNumber = options.globalNumber;
  // Must come before the translation, which looks functions up in state.functionNames.
  loadFunctionNames(state);
  if (files.exists(state.messageFileName))
    state.startupTexts = readMessageBlock(files, state.messageFileName, kStartupBlock, 14);

  FieldTable fields;
  std::vector<std::string> values;
  for (const FieldOption& option : options.fields) {
    // The word BLANK in any case stands for an empty field, so a text field cannot be given that
    // word as its value.
    std::optional<std::string> stored = upperCase(option.value) == "BLANK"
                                            ? storedValueFromText(option.field, "", state.settings)
                                            : storedValueFromText(option.field, option.value, state.settings);
    if (!stored) {
      err += "kldesign eval: \"" + toUtf8(option.value) + "\" is not a valid value for " + option.field.typeName +
             " field " + toUtf8(option.field.name) + "\n";
      return 2;
    }
    // Field and value are added together, so the two lists stay in step by position.
    fields.addField(option.field);
    values.push_back(*stored);
  }
  // Added after the given fields, so those keep the first numbers in the order of their --field
  // options.
  fields.addRecordSystemEntries();
  // The entries just added have no value from the command line; each gets eight blanks.
  values.resize(static_cast<size_t>(fields.size()), std::string(8, ' '));
  int own = options.own.empty() ? 0 : fields.find(options.own);
  // find gives 0 for an unknown name, and a number above fieldCount belongs to a system entry, not
  // to a --field.
  if (!options.own.empty() && (own == 0 || own > fields.fieldCount())) {
    err += "kldesign eval: --own names no --field: " + toUtf8(options.own) + "\n";
    return 2;
  }

  TextMessageLine messages(err);
  FormulaEngine engine(state, fields, values, messages);
  // Taken once the table is complete, so the translation can also find the system entries.
  OrderedFieldNames names = orderFieldNames(fields);
  std::string internal = options.formula;
  // Rewrites the text in place, and the engine is given this translated form, not the typed one.
  translateFormula(internal, {names, state.functionNames, engine.characters()});
  FormulaResult result = engine.evaluateFormula(internal, own);

  // Outcomes the formula did not set become "" or 0, so the JSON has the same keys on each run.
  const ControlOutcome& o = result.control;
  out += "{\"result\": " + jsonString(result.text) + ", \"error\": " + (result.failed ? "1" : "0") +
         ", \"beep\": " + jsonBool(o.beep) + ", \"message\": " + jsonString(o.message.value_or("")) +
         ", \"cursor\": " + std::to_string(o.cursorField.value_or(0)) + ", \"delay\": " + std::to_string(o.delay) +
         ", \"disable\": " + jsonString(o.disableText.value_or("")) + ", \"run\": " + jsonBool(o.run) +
         ", \"clearfields\": " + jsonBool(o.clearFields) + "}\n";
  return 0;
}

int evalCommand(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string out, err;
  int status = runEval(args, out, err);
  std::fputs(err.c_str(), stderr);
  std::fputs(out.c_str(), stdout);
  return status;
}

}  // namespace kl::design
