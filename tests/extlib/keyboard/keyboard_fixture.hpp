#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "extlib/keyboard/keyboard.hpp"
#include "pc/bios/timer.hpp"
#include "tests/support/session.hpp"

namespace keyboard_test {

// Keystrokes as the keyboard interrupt leaves them in the buffer.
constexpr pc::KeyStroke ch(uint8_t c) {
  return {c, 0};
}
constexpr pc::KeyStroke ext(uint8_t scan) {
  return {0x00, scan};
}

// A program that has just started, with its keyboard buffer, its timer and its keyboard module at hand.
class KeyboardTest : public ::testing::Test {
 protected:
  extlib::Library& lib() { return s.lib(); }
  extlib::KeyboardState& kb() { return s.lib().keyboard; }
  void type(std::initializer_list<pc::KeyStroke> keys) {
    for (const pc::KeyStroke& k : keys)
      s.pc().keyboard().push(k);
  }
  void set_ticks(uint32_t t) { pc::bios::timer_set_ticks(s.memory(), t); }
  void tick(uint32_t n) { pc::bios::timer_tick(s.memory(), n); }
  uint16_t poll() { return extlib::key_poll(s.lib()).key; }

  support::Session s;
};

}  // namespace keyboard_test
