#pragma once

#include <cstdint>
#include <functional>

#include "pc/far_ptr.hpp"

namespace extlib {

// The retry procedure that open and create consult before they give up: given the kind of call (0 open,
// 1 create), DOS's code for the failed call and the file name, non-zero tries the call again.
using RetryHook = std::function<uint16_t(uint16_t kind, uint16_t code, pc::FarPtr name)>;

// The reason for the last failed file or directory call, for FERROR.
struct DosErrorRecord {
  uint16_t last_code = 0;
  uint16_t error_class = 0;       // 0 to 255, of the last extended error (DOS 3 and later)
  uint16_t suggested_action = 0;  // 0 to 255
  uint16_t error_locus = 0;       // 0 to 255
  int16_t setting_1 = 10;
  int16_t setting_2 = 255;  // held within 1 to 2048
  int16_t setting_3 = 27;
  int16_t setting_4 = 1;
  uint8_t dos_major = 0;  // 0 until DOS was first asked
  RetryHook retry_hook;   // empty: none installed
};

}  // namespace extlib
