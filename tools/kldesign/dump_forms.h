#pragma once
// The files that have a source syntax, dumped as their sources (building them gives the
// same bytes). Every function takes the file's directory and its name in it.
#include <string>

#include "platform/file_system.h"

namespace kl::design {

std::string dumpDefinition(FileSystem& files, const std::string& name);
std::string dumpProcedure(FileSystem& files, const std::string& name);
std::string dumpChoiceList(FileSystem& files, const std::string& name);
std::string dumpMenus(FileSystem& files);
std::string dumpRelationships(FileSystem& files);
// A "records" section for <base>.DAT, read with the layout of <base>.DEF.
std::string dumpRecords(FileSystem& files, const std::string& name);

// The definition file of a form's base name: <base>.DEF, or KL.MEN / KL.REL for the
// system forms MENUS and RELATION.
std::string definitionFileOf(const std::string& base);

}  // namespace kl::design
