#include "main/console/centred_text.h"

#include <cmath>

namespace kl {

int centredColumn(size_t length) {
  double start = std::nearbyint((80.0 - static_cast<double>(length)) / 2);  // halves to even
  return start < 1 ? 1 : static_cast<int>(start);
}

}  // namespace kl
