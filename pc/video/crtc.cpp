#include "pc/video/crtc.hpp"

namespace pc::video {

uint8_t Crtc::in8(uint16_t port) {
  if (port == kIndexPort) return index_;
  return reg(index_);
}

void Crtc::out8(uint16_t port, uint8_t value) {
  if (port == kIndexPort) {
    index_ = value;
    return;
  }
  set_reg(index_, value);
}

}  // namespace pc::video
