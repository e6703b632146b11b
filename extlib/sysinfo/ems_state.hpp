#pragma once

#include <cstdint>

namespace extlib {

struct EmsState {
  uint16_t present = 1;  // 1: the last probe found a driver, or none has run yet
  int16_t status = 0;    // last expanded-memory status
};

}  // namespace extlib
