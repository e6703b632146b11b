#pragma once

#include <array>
#include <cstdint>

#include "pc/ports.hpp"

namespace pc::video {

// The CRT controller of a colour adapter: an index register at 3D4h that selects one of its registers and a
// data port at 3D5h through which the selected register is written and read back. Registers 0Ch/0Dh hold
// the display start address and 0Eh/0Fh the cursor address, both in words from the start of video memory.
class Crtc : public PortDevice {
 public:
  static constexpr uint16_t kIndexPort = 0x3D4;
  static constexpr uint16_t kDataPort = 0x3D5;
  static constexpr uint8_t kStartHigh = 0x0C;
  static constexpr uint8_t kStartLow = 0x0D;
  static constexpr uint8_t kCursorHigh = 0x0E;
  static constexpr uint8_t kCursorLow = 0x0F;
  static constexpr uint8_t kCursorStart = 0x0A;
  static constexpr uint8_t kCursorEnd = 0x0B;

  uint8_t in8(uint16_t port) override;
  void out8(uint16_t port, uint8_t value) override;

  // For the one who builds the machine and for tests: the registers without going through the ports.
  uint8_t reg(uint8_t index) const { return index < kRegisters ? regs_[index] : 0xFF; }
  void set_reg(uint8_t index, uint8_t value) {
    if (index < kRegisters) regs_[index] = value;
  }

 private:
  // Indexes from 20h on select no register: they read as FFh and ignore writes.
  static constexpr uint8_t kRegisters = 0x20;
  std::array<uint8_t, kRegisters> regs_{};
  uint8_t index_ = 0;
};

}  // namespace pc::video
