#pragma once

#include <cstdint>

#include "pc/ports.hpp"

namespace pc::video {

// The colour adapter's status register at 3DAh. Bit 0 is 1 while the beam is in a retrace, when the CPU may
// reach video memory without disturbing the picture; bit 3 is 1 in the vertical retrace. The model has no
// clock: the beam moves on by one step with each read, two reads in the display period and two in the
// retrace, so a wait for bit 0 = 0 followed by a wait for bit 0 = 1 ends within four reads.
class RetraceStatus : public PortDevice {
 public:
  static constexpr uint16_t kPort = 0x3DA;
  static constexpr uint8_t kRetrace = 0x01;
  static constexpr uint8_t kVerticalRetrace = 0x08;

  uint8_t in8(uint16_t port) override;
  void out8(uint16_t, uint8_t) override {}  // the status register is read-only

  // True once after a read that saw bit 0 go from 0 to 1: a retrace has just begun, and the next access to
  // video memory is the one that it covers.
  bool take_fresh_retrace() {
    const bool fresh = fresh_;
    fresh_ = false;
    return fresh;
  }

 private:
  uint8_t step_ = 0;
  uint8_t last_ = 0;
  bool fresh_ = false;
};

}  // namespace pc::video
