#pragma once

#include <cstdint>

#include "extlib/library.hpp"
#include "pc/regs.hpp"

// The driver calls that the mouse layer makes, shared by its modules.
namespace extlib::mouse_driver {

constexpr uint8_t kMouseInterrupt = 0x33;
constexpr uint16_t kReset = 0x0000;        // AX FFFFh when installed, BX buttons
constexpr uint16_t kShowCursor = 0x0001;   // no other input, no output
constexpr uint16_t kHideCursor = 0x0002;   // no other input, no output
constexpr uint16_t kGetPosition = 0x0003;  // BX button word, CX horizontal, DX vertical
constexpr uint16_t kResetOk = 0xFFFF;

inline pc::Regs call(Library& lib, uint16_t function) {
  pc::Regs r;
  r.ax = function;
  lib.machine.intr(kMouseInterrupt, r);
  return r;
}

// The driver's virtual screen has 8 pixels to a text row in every text mode; a column is 8 or 16 pixels
// wide, as the probe recorded it.
inline int16_t text_row(uint16_t vertical) {
  return static_cast<int16_t>(vertical / 8);
}
inline int16_t text_col(const Library& lib, uint16_t horizontal) {
  return static_cast<int16_t>(horizontal / lib.video.mouse_pixels_per_column);
}

}  // namespace extlib::mouse_driver
