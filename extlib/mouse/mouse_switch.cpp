#include "extlib/library.hpp"
#include "extlib/mouse/mouse.hpp"
#include "extlib/mouse/mouse_driver_call.hpp"

namespace extlib {

namespace {
constexpr int16_t kNotTested = -1;
constexpr int16_t kSwitchedOn = 1;
}  // namespace

// Switching off leaves the cursor to the driver: a shown cursor stays on the screen and the flag at 1.
// Switching on forgets the kept answer, so a driver loaded since the first test is found.
uint16_t mouse_enable(Library& lib, uint16_t on) {
  MouseState& m = lib.mouse;
  if (on == 0) {
    m.detection = 0;
    m.present = 0;
    return 0;
  }
  m.detection = kNotTested;
  if (mouse_present(lib) == 0) return 0;
  m.detection = kSwitchedOn;
  return 1;
}

uint16_t mouse_reset(Library& lib) {
  if (mouse_present(lib) == 0) return 0;
  const pc::Regs r = mouse_driver::call(lib, mouse_driver::kReset);
  lib.mouse.button_count = static_cast<int16_t>(r.bx);
  lib.mouse.cursor_shown = 0;  // the driver's reset hides the cursor
  return r.ax == mouse_driver::kResetOk ? 1 : 0;
}

int16_t mouse_button_count(Library& lib) {
  return lib.mouse.button_count;
}

void MOUSE(Library& lib) {
  lib.host.post_logical(mouse_enable(lib, lib.host.arg_logical(1)));
}

}  // namespace extlib
