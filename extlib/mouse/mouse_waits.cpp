#include "extlib/keyboard/keyboard.hpp"
#include "extlib/library.hpp"
#include "extlib/mouse/mouse.hpp"
#include "extlib/mouse/mouse_driver_call.hpp"

namespace extlib {

namespace {

constexpr uint16_t kPressData = 0x0005;    // BX button in; AX button word, CX DX where it was last pressed
constexpr uint16_t kReleaseData = 0x0006;  // the same for its last release
constexpr int16_t kNoMouse = -1;

// The driver numbers the buttons 0 left, 1 right, 2 middle: mask 1, 2 and 4 shifted right by one. Other
// masks go through the same shift.
pc::Regs button_data(Library& lib, uint16_t function, uint16_t mask) {
  pc::Regs r;
  r.ax = function;
  r.bx = static_cast<uint16_t>(mask >> 1);
  lib.machine.intr(mouse_driver::kMouseInterrupt, r);
  return r;
}

void set_event(Library& lib, const pc::Regs& data) {
  lib.mouse.event_column = mouse_driver::text_col(lib, data.cx);
  lib.mouse.event_row = mouse_driver::text_row(data.dx);
}

void clear_event(Library& lib) {
  lib.mouse.event_column = kNoMouse;
  lib.mouse.event_row = kNoMouse;
}

}  // namespace

uint16_t mouse_wait_press(Library& lib, uint16_t mask) {
  const uint16_t saved_clicks = lib.mouse.click_count;
  const bool mouse = mouse_present(lib) != 0;
  // The first query only clears the button's press counter; its answer is not looked at.
  if (mouse) button_data(lib, kPressData, mask);
  for (;;) {
    const uint16_t key = key_poll(lib).key;
    if (key != 0) {
      clear_event(lib);
      lib.mouse.click_count = saved_clicks;
      return key;
    }
    if (!mouse) continue;
    // The click count runs down over the whole wait: a query that shows another word in between sends the
    // wait back to the keyboard but does not start the count again.
    for (;;) {
      const pc::Regs r = button_data(lib, kPressData, mask);
      if (r.ax != mask) break;
      lib.mouse.click_count = static_cast<uint16_t>(lib.mouse.click_count - 1);
      if (lib.mouse.click_count != 0) continue;
      set_event(lib, r);
      lib.mouse.click_count = saved_clicks;
      return 0;
    }
  }
}

uint16_t mouse_wait_release(Library& lib, uint16_t mask) {
  const bool mouse = mouse_present(lib) != 0;
  for (;;) {
    const uint16_t key = key_poll(lib).key;
    if (key != 0) {
      clear_event(lib);
      return key;
    }
    if (!mouse) continue;
    const pc::Regs r = button_data(lib, kReleaseData, mask);
    if (r.ax != mask) continue;
    set_event(lib, r);
    return 0;
  }
}

uint16_t mouse_button_held_poll(Library& lib, uint16_t mask) {
  const uint16_t held = mouse_button_held(lib, mask);
  key_poll(lib);
  return held;
}

int16_t mouse_event_col(Library& lib) {
  return lib.mouse.event_column;
}

int16_t mouse_event_row(Library& lib) {
  return lib.mouse.event_row;
}

}  // namespace extlib
