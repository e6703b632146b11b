#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "pc/far_ptr.hpp"
#include "pc/machine.hpp"
#include "pc/memory_map.hpp"
#include "pc/profile.hpp"

namespace pc::mouse {

constexpr uint8_t kMouseInterrupt = 0x33;

// MOUSE.COM stays resident as a .COM program: its PSP fills the first 100h bytes of its segment and the
// INT 33h handler starts behind it.
constexpr FarPtr kDriverEntry{memory_map::kMouseDriverSegment, 0x0100};

// The power-on self test points the vectors that nothing claims at the BIOS's dummy interrupt handler, a
// lone IRET at F000:FF53h. Without a mouse driver INT 33h may still point there.
constexpr FarPtr kBiosDummyIret{memory_map::kRomSegment, 0xFF53};

// The INT 33h driver. The hand on the mouse is a list of samples (pixel position and button word): every
// call that reports the button state (functions 3, 5 and 6) takes the next sample, and the last one stays.
// Presses and releases are what happens between one sample and the next, as the driver's own interrupt
// handler would have counted them; the driver starts with every button up.
class MouseDriver {
 public:
  MouseDriver(uint16_t buttons, std::vector<MouseSample> samples);
  MouseDriver(const MouseDriver&) = delete;
  MouseDriver& operator=(const MouseDriver&) = delete;

  // AX is the function number.
  void call(Regs& r);

  // The driver's show/hide counter: -1 after a reset, shown while it is 0.
  int16_t cursor_counter() const { return cursor_counter_; }
  bool cursor_visible() const { return cursor_counter_ == 0; }
  // How many calls have taken a sample so far.
  uint32_t samples_taken() const { return samples_taken_; }

 private:
  using Function = void (MouseDriver::*)(Regs&);
  struct Entry {
    const char* name;
    Function fn;
  };
  // What the driver keeps for one button: transitions since the last function 5 or 6 call that asked for
  // it, and where the last one happened.
  struct ButtonEvents {
    uint16_t count = 0;
    uint16_t x = 0;
    uint16_t y = 0;
  };
  static constexpr uint16_t kTrackedButtons = 3;  // left, right, middle

  void unsupported(Regs& r);
  void reset(Regs& r);         // 0000h
  void show_cursor(Regs& r);   // 0001h
  void hide_cursor(Regs& r);   // 0002h
  void get_position(Regs& r);  // 0003h
  void press_data(Regs& r);    // 0005h
  void release_data(Regs& r);  // 0006h
  void report_events(Regs& r, std::array<ButtonEvents, kTrackedButtons>& events);

  MouseSample take_sample();

  uint16_t buttons_;
  std::vector<MouseSample> samples_;
  size_t next_ = 0;
  uint16_t state_ = 0;  // the button word of the last sample taken
  uint32_t samples_taken_ = 0;
  int16_t cursor_counter_ = -1;
  std::array<ButtonEvents, kTrackedButtons> presses_{};
  std::array<ButtonEvents, kTrackedButtons> releases_{};
  std::array<Entry, 7> table_;
};

// Sets INT 33h as the profile asks: the driver's entry, the BIOS's dummy IRET, or null. Returns the driver,
// null when none is loaded.
std::unique_ptr<MouseDriver> install_mouse(Machine& m, const Profile& p);

}  // namespace pc::mouse
