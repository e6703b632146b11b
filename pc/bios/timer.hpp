#pragma once

#include <cstdint>

#include "pc/memory.hpp"

namespace pc::bios {

// The BIOS's count of timer ticks since midnight, the dword at 40h:6Ch. The timer interrupt (IRQ 0, INT 08h)
// adds one about 18.2 times a second; when the count reaches 1800B0h, a whole day, it starts again at 0 and
// the byte at 40h:70h is set to 1.
//
// The modelled timer has no clock of its own: it ticks only when timer_tick is called, so a program (and a
// test) sees exactly the ticks that were asked for, and between them the count stands still.
constexpr uint32_t kTicksPerDay = 0x1800B0;

// The machine is switched on at midnight: count 0, no midnight passed.
void install_timer(Memory& mem);

// What the timer interrupt does, n times over, with the reset at midnight.
void timer_tick(Memory& mem, uint32_t n = 1);

// The count as the data area holds it, and a count set as a resident program or the clock set-up would
// write it there (any 32-bit value; the next tick goes on from it).
uint32_t timer_ticks(const Memory& mem);
void timer_set_ticks(Memory& mem, uint32_t ticks);

}  // namespace pc::bios
