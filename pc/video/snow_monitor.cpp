#include "pc/video/snow_monitor.hpp"

namespace pc::video {

void SnowMonitor::on_access(uint32_t linear, bool write) {
  if (word_open_ && linear == last_ + 1 && write == last_write_) {
    word_open_ = false;  // the second byte of the same word
    return;
  }
  ++counts_.accesses;
  if (!status_.take_fresh_retrace()) ++counts_.unsynchronised;
  if (cpu_.interrupts_enabled()) ++counts_.interrupts_enabled;
  word_open_ = (linear & 1) == 0;
  last_ = linear;
  last_write_ = write;
}

}  // namespace pc::video
