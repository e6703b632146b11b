#pragma once

#include <cstdint>

#include "pc/cpu.hpp"
#include "pc/memory.hpp"
#include "pc/video/retrace_status.hpp"

namespace pc::video {

// What the CGA's text memory saw. On a CGA an access to video memory outside a retrace takes the bus from
// the display for a moment and shows as snow; a writer avoids it by waiting for the start of a retrace with
// interrupts off (an interrupt between the wait and the access would let the retrace pass).
struct SnowCounts {
  uint32_t accesses = 0;
  uint32_t unsynchronised = 0;      // made without a retrace that began since the access before
  uint32_t interrupts_enabled = 0;  // made while the processor's interrupt flag was set
};

// Watches the window B8000h-BFFFFh where the CGA decodes its 16 KiB of text memory (twice over). One access
// is one byte, or the two bytes of a word at an even address (a 16-bit store of a cell), which the processor
// makes in one go.
class SnowMonitor : public MemoryWatcher {
 public:
  SnowMonitor(const Cpu& cpu, RetraceStatus& status) : cpu_(cpu), status_(status) {}

  void on_access(uint32_t linear, bool write) override;

  const SnowCounts& counts() const { return counts_; }
  void reset() {
    counts_ = SnowCounts{};
    word_open_ = false;
  }

 private:
  const Cpu& cpu_;
  RetraceStatus& status_;
  SnowCounts counts_;
  bool word_open_ = false;  // the last access began a word whose second byte has not come yet
  uint32_t last_ = 0;
  bool last_write_ = false;
};

}  // namespace pc::video
