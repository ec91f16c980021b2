#pragma once
// The directory files of the data directory, each a sorted array of fixed-length records
// without header: BASE.DIR (forms), PROC.DIR (procedures), CHOICES.DIR (choice lists).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace kl {

constexpr std::string_view kFormDirectory = "BASE.DIR";
constexpr std::string_view kProcedureDirectory = "PROC.DIR";
constexpr std::string_view kChoiceDirectory = "CHOICES.DIR";
// The copies an insert works beside; start-up recovery puts them back after a crash.
constexpr std::string_view kFormDirectorySafetyCopy = "BASEDIR\xFF.TMP";
constexpr std::string_view kChoiceDirectorySafetyCopy = "CHOICES\xFF.TMP";
constexpr int kTitleLength = 20;  // every entry starts with its title

// Texts are held without trailing blanks and padded again by toBytes.
struct FormDirectoryEntry {
  static constexpr int kLength = 52;
  std::string title;
  std::string secondText;
  std::string fileName;  // the form's base name
  std::string toBytes() const;
  static FormDirectoryEntry fromBytes(std::string_view bytes);
};

struct ProcedureDirectoryEntry {
  static constexpr int kLength = 32;
  std::string title;
  std::string fileName;  // without ".PRO"
  std::string toBytes() const;
  static ProcedureDirectoryEntry fromBytes(std::string_view bytes);
};

struct ChoiceDirectoryEntry {
  static constexpr int kLength = 34;
  std::string title;
  std::string fileName;  // with its extension
  int width = 0;         // length of the first item, at most 30
  std::string toBytes() const;
  static ChoiceDirectoryEntry fromBytes(std::string_view bytes);
};

// The whole records of a directory file; a trailing partial record is ignored and a
// missing file has none.
std::vector<std::string> readDirectoryRecords(FileSystem& files, std::string_view directoryFile, int recordLength);
std::vector<FormDirectoryEntry> readFormDirectory(FileSystem& files);
std::vector<ProcedureDirectoryEntry> readProcedureDirectory(FileSystem& files);
std::vector<ChoiceDirectoryEntry> readChoiceDirectory(FileSystem& files);

// Titles match without regard to letter case or surrounding blanks.
bool sameTitle(std::string_view a, std::string_view b);
// directory: the prefix of another data directory whose BASE.DIR is searched.
std::optional<FormDirectoryEntry> findForm(FileSystem& files, std::string_view title, std::string_view directory = {});
std::optional<ProcedureDirectoryEntry> findProcedure(FileSystem& files, std::string_view title);
std::optional<ChoiceDirectoryEntry> findChoiceList(FileSystem& files, std::string_view title);

// True when an entry of the directory file has this title, letter case and trailing
// blanks ignored: a new entry with it would be a duplicate.
bool listsTitle(FileSystem& files, std::string_view directoryFile, std::string_view title, int recordLength);

}  // namespace kl
