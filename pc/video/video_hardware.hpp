#pragma once

#include <cstdint>
#include <memory>
#include <ostream>

#include "pc/machine.hpp"
#include "pc/profile.hpp"
#include "pc/video/crtc.hpp"
#include "pc/video/retrace_status.hpp"
#include "pc/video/snow_monitor.hpp"

namespace pc::video {

// What the adapter puts on the screen: the page of text memory that its display starts at, and the text
// geometry of the mode it was set to at start.
struct Display {
  uint16_t segment = 0;
  uint16_t page_offset = 0;
  uint16_t rows = 25;
  uint16_t columns = 80;
  bool monochrome = false;  // attributes mean intensity, underline and reverse, not colours
};

// The display adapter of the modelled PC: its text memory, and on colour adapters the CRT controller at
// 3D4h/3D5h and the status register at 3DAh. An MDA keeps its ports at 3B4h-3BAh, where the library never
// looks, and "none" is a machine where nothing answers: those leave 3D4h-3DAh undecoded, reading FFh.
class VideoHardware {
 public:
  // Built after the BIOS has filled the data area: the power-on mode set left the adapter showing the mode,
  // page and rows recorded there.
  VideoHardware(Machine& m, Adapter adapter);
  VideoHardware(const VideoHardware&) = delete;
  VideoHardware& operator=(const VideoHardware&) = delete;
  ~VideoHardware();

  Adapter adapter() const { return adapter_; }
  const Display& display() const { return display_; }
  // The CRT controller at 3D4h/3D5h, null when the adapter has none there.
  Crtc* crtc() { return crtc_.get(); }

  // Only a CGA snows; on other adapters the counts stay 0.
  bool snow_prone() const { return snow_ != nullptr; }
  SnowCounts snow_counts() const { return snow_ != nullptr ? snow_->counts() : SnowCounts{}; }
  void reset_snow_counts() {
    if (snow_ != nullptr) snow_->reset();
  }

  // The shown page as text, as text with terminal colours, or as a dump of characters and attributes.
  void print_screen(std::ostream& out, ScreenReport kind) const;

 private:
  Machine& m_;
  Adapter adapter_;
  Display display_;
  std::unique_ptr<Crtc> crtc_;
  std::unique_ptr<RetraceStatus> status_;
  std::unique_ptr<SnowMonitor> snow_;
};

}  // namespace pc::video
