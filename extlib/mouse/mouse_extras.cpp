#include "extlib/library.hpp"
#include "extlib/mouse/mouse.hpp"
#include "extlib/mouse/mouse_driver_call.hpp"

namespace extlib {

namespace {

constexpr int16_t kNoMouse = -1;
constexpr int16_t kQueryOnly = -2;

void set_event(Library& lib, const pc::Regs& query) {
  lib.mouse.event_row = mouse_driver::text_row(query.dx);
  lib.mouse.event_column = mouse_driver::text_col(lib, query.cx);
}

void clear_event(Library& lib) {
  lib.mouse.event_column = kNoMouse;
  lib.mouse.event_row = kNoMouse;
}

}  // namespace

int16_t mouse_row(Library& lib) {
  if (mouse_present(lib) == 0) return kNoMouse;
  return mouse_driver::text_row(mouse_driver::call(lib, mouse_driver::kGetPosition).dx);
}

int16_t mouse_col(Library& lib) {
  if (mouse_present(lib) == 0) return kNoMouse;
  return mouse_driver::text_col(lib, mouse_driver::call(lib, mouse_driver::kGetPosition).cx);
}

uint16_t mouse_in_region(Library& lib, int16_t top, int16_t left, int16_t bottom, int16_t right) {
  if (mouse_present(lib) == 0) return 0;
  const int16_t row = mouse_row(lib);
  const int16_t col = mouse_col(lib);
  return top <= row && row <= bottom && left <= col && col <= right ? 1 : 0;
}

// The click count is the number of queries in a row that must agree, so a press that the hand has only
// begun does not count; the first query that disagrees ends the test. The count is decremented with 16-bit
// wrap-around, so a count of 0 asks for 65536 queries.
uint16_t mouse_button_held(Library& lib, uint16_t mask) {
  if (mouse_present(lib) == 0) {
    clear_event(lib);
    return 0;
  }
  uint16_t left = lib.mouse.click_count;
  for (;;) {
    const pc::Regs r = mouse_driver::call(lib, mouse_driver::kGetPosition);
    if (r.bx != mask) return 0;
    left = static_cast<uint16_t>(left - 1);
    if (left == 0) {
      set_event(lib, r);
      return 1;
    }
  }
}

uint16_t mouse_is_button(Library& lib, uint16_t mask) {
  return mouse_button_held(lib, mask);
}

uint16_t mouse_buttons_up(Library& lib, uint16_t mask) {
  if (mouse_present(lib) == 0) return 0;
  const pc::Regs r = mouse_driver::call(lib, mouse_driver::kGetPosition);
  if ((r.bx & mask) != 0) return 0;
  set_event(lib, r);
  return 1;
}

uint16_t mouse_buttons_down(Library& lib) {
  if (mouse_present(lib) == 0) {
    clear_event(lib);
    return 0;
  }
  const pc::Regs r = mouse_driver::call(lib, mouse_driver::kGetPosition);
  if (r.bx != 0) set_event(lib, r);
  return r.bx;
}

// Lasts as long as the hand holds exactly the buttons of mask, with no time limit: a key does not end it.
void mouse_wait_up(Library& lib, uint16_t mask) {
  if (mouse_present(lib) == 0) return;
  while (mouse_button_held(lib, mask) != 0) {
  }
}

uint16_t mouse_click_count(Library& lib, int16_t n) {
  const uint16_t before = lib.mouse.click_count;
  if (n != kQueryOnly) lib.mouse.click_count = static_cast<uint16_t>(n);
  return before;
}

void M_CSRON(Library& lib) {
  lib.host.post_logical(mouse_cursor_on(lib));
}

void M_REGION(Library& lib) {
  host::ExtensionInterface& host = lib.host;
  const int16_t top = host.arg_int(1);
  const int16_t left = host.arg_int(2);
  const int16_t bottom = host.arg_int(3);
  const int16_t right = host.arg_int(4);
  host.post_logical(mouse_in_region(lib, top, left, bottom, right));
}

void ISBUTTON(Library& lib) {
  lib.host.post_logical(mouse_is_button(lib, static_cast<uint16_t>(lib.host.arg_int(1))));
}

void M_WAIT(Library& lib) {
  mouse_wait_up(lib, static_cast<uint16_t>(lib.host.arg_int(1)));
}

}  // namespace extlib
