#include <gtest/gtest.h>

#include "tests/support/session.hpp"

namespace {

pc::Profile with_keys(std::vector<pc::KeyStroke> keys) {
  pc::Profile p;
  p.keys = std::move(keys);
  return p;
}

pc::Regs int16(support::Session& s, uint8_t ah, uint16_t al = 0x5A) {
  pc::Regs r;
  r.ax = static_cast<uint16_t>((ah << 8) | al);
  r.bx = 0x1234;
  s.machine().intr(0x16, r);
  return r;
}

pc::Regs dos_console_read(support::Session& s) {
  pc::Regs r;
  r.ax = 0x0600;
  r.dx = 0x00FF;
  s.machine().intr(0x21, r);
  return r;
}

// Function 11h shows the next keystroke and leaves it; 10h takes it. AH scan code, AL character, extended
// keys with AL 00h and the grey keys with AL E0h, unchanged.
TEST(KeyboardBios, CheckShowsTheKeyAndGetTakesItInOrder) {
  support::Session s(with_keys({{'a', 0x1E}, {0x00, 0x3B}, {0xE0, 0x47}}));
  const uint16_t expected[] = {0x1E61, 0x3B00, 0x47E0};
  for (uint16_t word : expected) {
    for (int i = 0; i < 2; ++i) {
      const pc::Regs check = int16(s, 0x11);
      EXPECT_FALSE(check.zf);
      EXPECT_EQ(check.ax, word);
    }
    const pc::Regs get = int16(s, 0x10);
    EXPECT_EQ(get.ax, word);
    EXPECT_EQ(get.bx, 0x1234);
  }
  const pc::Regs empty = int16(s, 0x11);
  EXPECT_TRUE(empty.zf);
  EXPECT_EQ(empty.ax, 0x115A);  // AX as it was when no key waits
}

// DOS's console input and the BIOS take from one buffer: what one has read the other does not see.
TEST(KeyboardBios, SharesTheBufferWithDosConsoleInput) {
  support::Session s(with_keys({{'x', 0}, {0x00, 0x48}, {'y', 0}}));
  EXPECT_EQ(dos_console_read(s).al(), 'x');
  EXPECT_EQ(int16(s, 0x10).ax, 0x4800);
  const pc::Regs dos = dos_console_read(s);
  EXPECT_FALSE(dos.zf);
  EXPECT_EQ(dos.al(), 'y');
  EXPECT_TRUE(int16(s, 0x11).zf);
  EXPECT_TRUE(dos_console_read(s).zf);
}

// The real function 10h waits for a key; with none to come the model answers AX 0000h and takes nothing.
// Functions that are not modelled return the registers unchanged.
TEST(KeyboardBios, EmptyReadAndOtherFunctions) {
  support::Session s;
  EXPECT_EQ(int16(s, 0x10).ax, 0x0000);
  for (uint8_t ah : {uint8_t{0x00}, uint8_t{0x01}, uint8_t{0x02}, uint8_t{0x12}}) {
    pc::Regs r;
    r.ax = static_cast<uint16_t>((ah << 8) | 0x5A);
    r.bx = 0x1234;
    const pc::Regs before = r;
    s.machine().intr(0x16, r);
    EXPECT_EQ(r, before) << int{ah};
  }
}

TEST(KeyboardBios, StartsWithNoShiftKeyDown) {
  support::Session s;
  EXPECT_EQ(s.memory().read8({0x40, 0x17}), 0x00);
}

}  // namespace
