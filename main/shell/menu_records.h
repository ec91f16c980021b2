#pragma once
// Menus: the definitions in MENUS.DAT (records of the system form "Menus") and the
// records of the terminal's working menu file MENUS<terminal>, in which every item
// already points at what it runs.
#include <array>
#include <string>
#include <string_view>

namespace kl {

inline constexpr int kMenuDefinitionLength = 733;
inline constexpr int kMenuRecordLength = 884;
inline constexpr int kMenuSlots = 9;  // items occupy slots 1..9; slot 0 is never used
inline constexpr const char* kMenuDefinitionFile = "MENUS.DAT";

// Action names exactly as menus store them.
namespace action {
inline constexpr std::string_view UserMenu = "User Menu";
inline constexpr std::string_view SystemMenus = "System Menus";
inline constexpr std::string_view DataEntry = "Data Entry";
inline constexpr std::string_view DataBrowse = "Data Browse";
inline constexpr std::string_view RunProcedure = "Run Procedure";
inline constexpr std::string_view LastOutput = "Last Output";
inline constexpr std::string_view Pack = "Pack";
inline constexpr std::string_view AutoPack = "Auto Pack";
inline constexpr std::string_view RunExternalProgram = "Run External Program";
inline constexpr std::string_view ListFileNames = "List File Names";
inline constexpr std::string_view RebuildDirectories = "Rebuild Directories";
inline constexpr std::string_view ChangeDirectories = "Change Directories";
inline constexpr std::string_view ConfigureTerminal = "Configure Terminal";
inline constexpr std::string_view BackupData = "Backup Data";
inline constexpr std::string_view RestoreData = "Restore Data";
inline constexpr std::string_view ClearAccessLocks = "Clear Access Locks";
inline constexpr std::string_view LockDirectory = "Lock Directory";
inline constexpr std::string_view Import = "Import";
inline constexpr std::string_view AlterVatRates = "Alter VAT Rates";
inline constexpr std::string_view ExitToDos = "Exit to DOS";
}  // namespace action

// Texts hold the stored bytes; a field shorter than its width (never filled) is written
// back as zero bytes, so a record decoded and encoded again is unchanged.
struct MenuItem {
  std::string text;      // 30
  std::string action;    // 20
  std::string argument;  // 20
  std::string link;      // 8: a form or procedure file name, or a menu record number
};

struct MenuRecord {
  std::string name;       // 20
  std::string style;      // 13: "Normal" or "Batch Execute"
  std::string title;      // 30
  std::string option;     // 17: "Run on Return Key" or blank
  std::string password;   // 20
  int parent = 0;         // the working record whose item leads here; 0 for record 1
  int batchPosition = 0;  // the next item of a "Batch Execute" menu
  std::array<MenuItem, kMenuSlots + 1> items;
};

// A definition record of MENUS.DAT as the working file holds it: name, style, title,
// option, password and items 1..9; parent, batch position and links zero.
MenuRecord menuFromDefinition(std::string_view definition);
MenuRecord decodeMenuRecord(std::string_view record);
std::string encodeMenuRecord(const MenuRecord& menu);

// The link of a "User Menu" item: the record number in bytes 0..1, bytes 2..7 zero.
std::string menuNumberLink(int number);
int linkedMenuNumber(const MenuItem& item);

// Upper-cased without leading and trailing blanks, as menu names and titles are matched.
std::string matchKey(std::string_view text);

}  // namespace kl
