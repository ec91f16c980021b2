#pragma once
// Texts centred on the 80-column screen.
#include <cstddef>

namespace kl {

// (80 - length) / 2, a half going to the even neighbour; never left of column 1.
int centredColumn(size_t length);

}  // namespace kl
