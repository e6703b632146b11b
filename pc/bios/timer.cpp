#include "pc/bios/timer.hpp"

#include "pc/bios/bios_data_area.hpp"

namespace pc::bios {

namespace {
constexpr uint8_t kMidnightPassed = 0x01;  // the IBM BIOS sets the flag, it does not count days
}  // namespace

void install_timer(Memory& mem) {
  timer_set_ticks(mem, 0);
  mem.write8(bda::at(bda::kTimerOverflow), 0);
}

// The interrupt stores the low word and then the high word; a reader of the dword must not take the two
// halves from either side of a carry. Many ticks at once are taken a day at a time. A count set at or beyond
// a whole day starts again at the next tick.
void timer_tick(Memory& mem, uint32_t n) {
  uint32_t count = timer_ticks(mem);
  while (n > 0) {
    const uint32_t to_midnight = count >= kTicksPerDay ? 1 : kTicksPerDay - count;
    if (n < to_midnight) {
      count = static_cast<uint32_t>(count + n);
      break;
    }
    n = static_cast<uint32_t>(n - to_midnight);
    count = 0;
    mem.write8(bda::at(bda::kTimerOverflow), kMidnightPassed);
  }
  timer_set_ticks(mem, count);
}

uint32_t timer_ticks(const Memory& mem) {
  const uint32_t low = mem.read16(bda::at(bda::kTimerTicks));
  const uint32_t high = mem.read16(bda::at(static_cast<uint16_t>(bda::kTimerTicks + 2)));
  return (high << 16) | low;
}

void timer_set_ticks(Memory& mem, uint32_t ticks) {
  mem.write16(bda::at(bda::kTimerTicks), static_cast<uint16_t>(ticks & 0xFFFF));
  mem.write16(bda::at(static_cast<uint16_t>(bda::kTimerTicks + 2)), static_cast<uint16_t>(ticks >> 16));
}

}  // namespace pc::bios
