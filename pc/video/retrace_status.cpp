#include "pc/video/retrace_status.hpp"

namespace pc::video {

namespace {
constexpr uint8_t kDisplay = 0x00;
constexpr uint8_t kInRetrace = RetraceStatus::kRetrace | RetraceStatus::kVerticalRetrace;
constexpr uint8_t kCycle[] = {kDisplay, kDisplay, kInRetrace, kInRetrace};
}  // namespace

uint8_t RetraceStatus::in8(uint16_t) {
  const uint8_t v = kCycle[step_];
  step_ = static_cast<uint8_t>((step_ + 1) % sizeof kCycle);
  if ((v & kRetrace) != 0 && (last_ & kRetrace) == 0) fresh_ = true;
  last_ = v;
  return v;
}

}  // namespace pc::video
