#include "extlib/library.hpp"
#include "extlib/video/video.hpp"

namespace extlib {

namespace {

constexpr int16_t kMda = 0;
constexpr uint16_t kStatusPort = 0x3DA;
constexpr uint8_t kRetrace = 0x01;  // status bit 0: the beam is in a retrace

// Waiting for bit 0 to go from 0 to 1 finds the start of a retrace, so the access that follows has the
// whole retrace to itself.
void wait_for_retrace_start(pc::Machine& m) {
  while ((m.in8(kStatusPort) & kRetrace) != 0) {
  }
  while ((m.in8(kStatusPort) & kRetrace) == 0) {
  }
}

}  // namespace

uint16_t video_snow_check(Library& lib, int16_t n) {
  video_ensure_init(lib);
  const uint16_t kept = lib.video.snow;
  if (lib.video.adapter_class != kMda && n >= 0) lib.video.snow = static_cast<uint16_t>(n);
  return kept;
}

// An interrupt between the wait and the access could let the retrace pass, so interrupts stay off from the
// start of the wait until the access is made, and no longer.
void video_sync_store_cell(Library& lib, uint16_t offset, uint16_t cell) {
  pc::Cpu& cpu = lib.machine.cpu();
  cpu.cli();
  wait_for_retrace_start(lib.machine);
  lib.machine.memory().write16({lib.video.video_segment, offset}, cell);
  cpu.sti();
}

uint8_t video_sync_read_char(Library& lib, uint16_t offset) {
  pc::Cpu& cpu = lib.machine.cpu();
  cpu.cli();
  wait_for_retrace_start(lib.machine);
  const uint8_t character = lib.machine.memory().read8({lib.video.video_segment, offset});
  cpu.sti();
  return character;
}

}  // namespace extlib
