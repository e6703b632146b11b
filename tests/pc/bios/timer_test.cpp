#include <gtest/gtest.h>

#include "pc/bios/timer.hpp"
#include "tests/support/session.hpp"

namespace {

uint32_t ticks_at_6c(support::Session& s) {
  return static_cast<uint32_t>(s.memory().read16({0x40, 0x6C}) | (s.memory().read16({0x40, 0x6E}) << 16));
}
uint8_t midnight_flag(support::Session& s) {
  return s.memory().read8({0x40, 0x70});
}

// The machine starts at midnight, and the count stands still until the timer ticks.
TEST(Timer, StartsAtZeroAndMovesOnlyWhenItTicks) {
  support::Session s;
  EXPECT_EQ(ticks_at_6c(s), 0u);
  EXPECT_EQ(midnight_flag(s), 0);
  pc::Regs r;
  r.ax = 0x0600;
  r.dx = 0x00FF;
  s.machine().intr(0x21, r);
  EXPECT_EQ(ticks_at_6c(s), 0u);
  pc::bios::timer_tick(s.memory());
  EXPECT_EQ(ticks_at_6c(s), 1u);
  pc::bios::timer_tick(s.memory(), 35);
  EXPECT_EQ(ticks_at_6c(s), 36u);
}

// The count is a dword, low word at 6Ch and high word at 6Eh; at 1800B0h, a whole day, it starts again at
// 0 and the byte at 40h:70h is set to 1 (set, not counted, however many midnights pass).
TEST(Timer, CarriesIntoTheHighWordAndStartsAgainAtMidnight) {
  struct Case {
    uint32_t from;
    uint32_t ticks;
    uint32_t to;
    uint8_t flag;
  };
  const Case cases[] = {
      {0x0000FFFF, 1, 0x00010000, 0},
      {0x001800AE, 1, 0x001800AF, 0},
      {0x001800AF, 1, 0x00000000, 1},
      {0x001800A0, 0x20, 0x00000010, 1},
      {0x00000005, 2 * 0x1800B0, 0x00000005, 1},
      {0x00000000, 0, 0x00000000, 0},
      {0xFFFFFFF0, 1, 0x00000000, 1},  // a count set beyond a day starts again at the next tick
  };
  for (const Case& c : cases) {
    support::Session s;
    pc::bios::timer_set_ticks(s.memory(), c.from);
    EXPECT_EQ(ticks_at_6c(s), c.from);
    pc::bios::timer_tick(s.memory(), c.ticks);
    EXPECT_EQ(ticks_at_6c(s), c.to) << std::hex << c.from << " + " << c.ticks;
    EXPECT_EQ(pc::bios::timer_ticks(s.memory()), c.to);
    EXPECT_EQ(midnight_flag(s), c.flag) << std::hex << c.from << " + " << c.ticks;
  }
}

}  // namespace
