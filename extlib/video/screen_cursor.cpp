#include "extlib/library.hpp"
#include "extlib/video/video.hpp"

namespace extlib {

namespace {
constexpr uint8_t kVideoInterrupt = 0x10;
constexpr uint8_t kSetCursorPosition = 0x02;
}  // namespace

// The values go to the BIOS as they are; the page is the one the probe found active.
void screen_set_cursor(Library& lib, uint16_t row, uint16_t column) {
  video_ensure_init(lib);
  pc::Regs r;
  r.set_ah(kSetCursorPosition);
  r.set_bh(static_cast<uint8_t>(lib.video.active_page & 0xFF));
  r.set_dh(static_cast<uint8_t>(row & 0xFF));
  r.set_dl(static_cast<uint8_t>(column & 0xFF));
  lib.machine.intr(kVideoInterrupt, r);
}

}  // namespace extlib
