#pragma once
// Machine queries of a PC that Linux answers in its own way.
#include <cstdint>
#include <string>
#include <vector>

namespace kl {

struct MachineMemory {
  int64_t freeBaseBytes = 0;  // conventional memory free for programs
  bool expandedPresent = false;
  int32_t expandedFreePages = 0;  // 16 KB pages
};

// Linux has no base or expanded memory: report what the machine could give a program of
// that era, capped at the classic sizes, so the checks pass where memory is plentiful.
MachineMemory queryMachineMemory();

// Replaces this program by another program file (never returns; throws RunTimeError when
// the file cannot be started).
[[noreturn]] void replaceProgram(const std::string& path, const std::vector<std::string>& arguments);

}  // namespace kl
