/*
 * Decides whether the main program may start and leaves it the command-line options in a file. The
 * checks run in a fixed order, the program file first, then base memory, then expanded memory, and
 * the first failure shows its text, waits for a key and returns Refused. KL.CMD is written only
 * after all of them have passed, so a refused start leaves the previous one as it was. The option
 * scanner works on the raw command line and yields fixed-width fields, which keeps the file's
 * layout the same whatever was typed.
 */
#include "launcher/launcher.h"

#include "main/console/console.h"
#include "platform/bytes.h"

namespace kl {

namespace {

constexpr int kPlain = 7;  // light grey on black: the launcher uses no colour scheme

// A blank stands where a minus would: 512 gives " 512".
std::string signedNumber(int64_t n) { return (n >= 0 ? " " : "") + std::to_string(n); }

void clearScreen(Console& con) {
  con.writeAt(1, 1, std::string(2000, ' '), kPlain);
  con.locate(1, 1);
}

// The caller has already written its message; the key wait comes before the clearing so that it
// can be read.
LaunchOutcome refuse(Console& con) {
  con.beep();
  con.waitForKey();
  clearScreen(con);
  con.present();
  return LaunchOutcome::Refused;
}

void show(Console& con, int row, std::string_view text) { con.writeAt(row, 1, text, kPlain); }

}  // namespace

std::string scanOption(std::string_view commandLine, std::string_view option, size_t width) {
  std::string scan = " " + std::string(commandLine) + "  ";
  // This is the first blank after the line, which ends a value that runs to the end: "P=AB" has
  // start = 4 and stops at i = 6.
  size_t last = commandLine.size() + 2;  // positions 1 .. length of blank + line, + 1
  size_t start = 0;                      // 1-based; 0 while no option was seen
  for (size_t i = 1; i <= last && i <= scan.size(); ++i) {
    if (start == 0) {
      // The first occurrence wins. In "p=abc/d=x" it matches at i = 2, start becomes 4, and the
      // slash at i = 7 ends the value "ABC".
      if (i + 1 <= scan.size() && upperCase(scan.substr(i - 1, 2)) == option) start = i + 2;
      continue;
    }
    char c = scan[i - 1];
    // A blank right after the option ends the value at once, giving all blanks, as for an absent
    // option.
    if (i >= start && (c == ' ' || c == '/')) {
      std::string value = upperCase(trimLeft(scan.substr(start - 1, i - start)));
      return padText(value, width);
    }
  }
  return std::string(width, ' ');
}

std::string commandFileBytes(std::string_view commandLine) {
  return integerBytes(1) + scanOption(commandLine, "P=", 20) + scanOption(commandLine, "D=", 8);
}

LaunchOutcome runLauncher(Console& con, FileSystem& files, const MachineMemory& memory, std::string_view commandLine) {
  con.setTextMode();
  con.writeAt(1, 1, std::string(2000, ' '), kPlain);

  auto size = files.fileSize("KL.OVL");
  if (!size || *size == 0) {
    if (size) files.remove("KL.OVL");  // a zero-length program file is never left behind
    show(con, 1, "Wrong Directory !");
    show(con, 2, "To start this program you must change to the program directory");
    show(con, 3, "with the CD command first.");
    show(con, 4, "If you have launched this program from Windows then you have not");
    show(con, 5, "set the working directory.");
    show(con, 6, "Press any key to exit.");
    return refuse(con);
  }

  // 64 free pages make exactly the 1024K required below; 63 make 1008K and are refused.
  int32_t expandedKb = memory.expandedPresent ? memory.expandedFreePages * 16 : 0;
  // Counted in thousands of bytes, rounded down, plus 45: 415000 bytes give 460, the least that is
  // not refused, and 425000 give 470, the least without a warning.
  int32_t baseKb = static_cast<int32_t>(memory.freeBaseBytes / 1000) + 45;
  show(con, 1, "Base Memory Required  - 470K");
  show(con, 2, "Base Memory Available -" + signedNumber(baseKb) + "K");
  if (baseKb < 460) {
    show(con, 3, "Insufficient Base Memory - Press any key to exit.....");
    return refuse(con);
  }
  if (baseKb < 470) {
    show(con, 3, "Warning - Memory may be insufficient for some operations... Press any key.");
    con.beep();
    con.waitForKey();
  } else {
    show(con, 3, "OK.....");
  }

  // Missing expanded memory only costs a notice and a pause; memory that is present but too small
  // stops the start.
  if (memory.expandedPresent) {
    show(con, 4, "EMS Required  - 1024K");
    show(con, 5, "EMS Available -" + signedNumber(expandedKb) + "K");
    if (expandedKb < 1024) {
      show(con, 6, "Insufficient EMS !");
      show(con, 7, "If EMS is present, Kelvane requires 1024K free. You can either");
      show(con, 8, "free up more EMS if you physically have it, or rem out the EMS driver");
      show(con, 9, "in your Config.sys file if you don't");
      show(con, 11, "If there is no EMS then Kelvane will run in low memory but if there");
      show(con, 12, "is then there must be at least 1024K. (1280K for optimum performance)");
      show(con, 14, "Press any key to exit.");
      return refuse(con);
    }
    show(con, 6, "OK.....");
  } else {
    show(con, 6, "No EMS - Overlays will swap to disk.....");
    con.beep();
    con.delay(2000);
  }
  con.delay(1000);

  // Each run writes the same number of bytes from offset 0, so blanks replace any earlier password
  // or D= value.
  auto file = files.open("KL.CMD", OpenMode::ReadWrite);  // written over, never truncated
  file->writeAt(0, commandFileBytes(commandLine));
  file.reset();

  clearScreen(con);
  con.present();
  return LaunchOutcome::StartMainProgram;
}

}  // namespace kl
