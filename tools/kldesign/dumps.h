#pragma once
// Each kind of system file as readable text (code page 437; printed as UTF-8). Every
// function takes the file's directory and its name in it.
#include <string>

#include "platform/file_system.h"

namespace kl::design {

// Any file, by its name: the dispatcher of "kldesign dump".
std::string dumpFile(FileSystem& files, const std::string& name);

// Sources (building them gives the same bytes).
std::string dumpDefinition(FileSystem& files, const std::string& name);
std::string dumpProcedure(FileSystem& files, const std::string& name);
std::string dumpChoiceList(FileSystem& files, const std::string& name);
std::string dumpMenus(FileSystem& files);
std::string dumpRelationships(FileSystem& files);
// A "records" section for <base>.DAT, read with the layout of <base>.DEF.
std::string dumpRecords(FileSystem& files, const std::string& name);

std::string dumpIndex(FileSystem& files, const std::string& name);
std::string dumpDirectoryFile(FileSystem& files, const std::string& name);
std::string dumpSettings(FileSystem& files, const std::string& name);
std::string dumpWorkingMenus(FileSystem& files, const std::string& name);
std::string dumpMessageFile(FileSystem& files, const std::string& name);
std::string dumpPrinterFile(FileSystem& files, const std::string& name);
// A text file as its lines, anything else as hexadecimal bytes.
std::string dumpOtherFile(FileSystem& files, const std::string& name);

// A source folder for everything the directory lists (forms with their records,
// procedures with their input forms, choice lists, menus, relationships, the system
// forms); returns the number of files written.
int writeSourceFolder(FileSystem& files, const std::string& outFolder);

// The definition file of a form's base name: <base>.DEF, or KL.MEN / KL.REL for the
// system forms MENUS and RELATION.
std::string definitionFileOf(const std::string& base);

}  // namespace kl::design
