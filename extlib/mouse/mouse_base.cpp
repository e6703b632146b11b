#include "extlib/library.hpp"
#include "extlib/mouse/mouse.hpp"
#include "extlib/mouse/mouse_driver_call.hpp"
#include "extlib/video/video.hpp"

namespace extlib {

namespace {
constexpr pc::FarPtr kMouseVector{0x0000, 0x33 * 4};
constexpr int16_t kNotTested = -1;
}  // namespace

void mouse_nop(Library&) {}

// Calling INT 33h through a vector that was never set would jump anywhere, so the vector is judged first
// and the answer kept.
uint16_t mouse_present(Library& lib) {
  video_ensure_init(lib);
  MouseState& m = lib.mouse;
  if (m.detection != kNotTested) return m.present;
  m.detection = 0;
  const pc::Memory& mem = lib.machine.memory();
  const pc::FarPtr handler = mem.read_far(kMouseVector);
  m.present = handler.is_null() || mem.read8(handler) == pc::Machine::kIret ? 0 : 1;
  return m.present;
}

// The driver counts shows and hides; keeping the flag here makes repeated calls cost one driver call and
// keeps the driver's count at shown or hidden, never deeper.
uint16_t mouse_cursor_on(Library& lib) {
  if (mouse_present(lib) == 0) return 0;
  if (lib.mouse.cursor_shown != 1) {
    mouse_driver::call(lib, mouse_driver::kShowCursor);
    lib.mouse.cursor_shown = 1;
  }
  return 1;
}

uint16_t mouse_cursor_off(Library& lib) {
  if (mouse_present(lib) == 0) return 0;
  if (lib.mouse.cursor_shown != 0) {
    mouse_driver::call(lib, mouse_driver::kHideCursor);
    lib.mouse.cursor_shown = 0;
  }
  return 1;
}

uint16_t mouse_cursor_shown(Library& lib) {
  return lib.mouse.cursor_shown;
}

void M_CSROFF(Library& lib) {
  lib.host.post_logical(mouse_cursor_off(lib));
}

}  // namespace extlib
