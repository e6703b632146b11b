#pragma once

#include <cstdint>

namespace extlib {

struct MouseState {
  int16_t detection = -1;     // -1 not yet tested; 0 or 1 tested
  uint16_t present = 0;       // 1: a driver was found and support is on
  int16_t button_count = -1;  // as the driver's reset reported it
  uint16_t cursor_shown = 0;
  int16_t event_column = -1;  // text cell of the last button event (installer)
  int16_t event_row = -1;
  uint16_t click_count = 1;  // agreeing driver queries a button test needs; 0 counts as 65536
};

}  // namespace extlib
