#include "main/storage/form_locks.h"

namespace kl {

bool lockRequest(std::string_view, int) { return true; }
void lockSet(std::string_view, int) {}
void lockRelease(std::string_view, int) {}

}  // namespace kl
