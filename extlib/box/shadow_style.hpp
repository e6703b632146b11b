#pragma once

#include <cstdint>

namespace extlib {

// How boxes cast their shadow.
struct ShadowStyle {
  int16_t position = 1;       // keypad layout around the box; compared unsigned when drawn
  uint16_t attribute = 8;     // compared unsigned; its low byte goes into every shadow cell
  uint8_t horizontal = 0xFF;  // character of the row part; FFh keeps the character on screen
  uint8_t vertical = 0xFF;    // character of the column part
  uint8_t double_width = 0;   // not 0: corner shadows shift two columns
  int16_t shadow_switch = 1;  // drawn only while exactly 1
};

}  // namespace extlib
