#include "pc/video/video_hardware.hpp"

#include "pc/bios/bios_data_area.hpp"
#include "pc/memory_map.hpp"
#include "pc/video/screen_report.hpp"

namespace pc::video {

namespace {

constexpr uint16_t kBlankCell = 0x0720;  // what a mode set fills text memory with: space, grey on black
constexpr uint8_t kMonoMode = 0x07;

// The segment of the adapter's text memory and its size in bytes; 0 bytes when there is none. An EGA or a
// VGA maps its memory at B000h while in the monochrome mode and at B800h otherwise.
struct TextMemory {
  uint16_t segment;
  uint32_t bytes;
};

TextMemory text_memory(Adapter a, uint8_t mode) {
  switch (a) {
    case Adapter::kMda:
      return {memory_map::kMonoTextSegment, 0x1000};
    case Adapter::kCga:
    case Adapter::kPga:
      return {memory_map::kColourTextSegment, 0x4000};
    case Adapter::kMcga:
      return {memory_map::kColourTextSegment, 0x8000};
    case Adapter::kEga:
    case Adapter::kVga:
      return {mode == kMonoMode ? memory_map::kMonoTextSegment : memory_map::kColourTextSegment, 0x8000};
    case Adapter::kNone:
      break;
  }
  return {mode == kMonoMode ? memory_map::kMonoTextSegment : memory_map::kColourTextSegment, 0};
}

bool has_colour_ports(Adapter a) {
  return a != Adapter::kMda && a != Adapter::kNone;
}

// The BIOS of the PC and XT, which drives the MDA and the CGA, keeps no rows field: their screens have 25.
bool fixed_25_rows(Adapter a) {
  return a == Adapter::kMda || a == Adapter::kCga;
}

}  // namespace

VideoHardware::VideoHardware(Machine& m, Adapter adapter) : m_(m), adapter_(adapter) {
  Memory& mem = m_.memory();
  const uint8_t mode = mem.read8(bda::at(bda::kVideoMode));
  const TextMemory tm = text_memory(adapter, mode);
  display_.segment = tm.segment;
  display_.page_offset = mem.read16(bda::at(bda::kPageOffset));
  display_.columns = mem.read16(bda::at(bda::kColumns));
  display_.rows =
      fixed_25_rows(adapter) ? 25 : static_cast<uint16_t>(mem.read8(bda::at(bda::kRowsLessOne)) + 1);
  display_.monochrome = tm.segment == memory_map::kMonoTextSegment;
  mem.fill16({tm.segment, 0}, static_cast<uint16_t>(tm.bytes / 2), kBlankCell);

  if (!has_colour_ports(adapter)) return;
  crtc_ = std::make_unique<Crtc>();
  const uint16_t start = static_cast<uint16_t>(display_.page_offset / 2);
  crtc_->set_reg(Crtc::kStartHigh, static_cast<uint8_t>(start >> 8));
  crtc_->set_reg(Crtc::kStartLow, static_cast<uint8_t>(start & 0xFF));
  const uint16_t cursor_type = mem.read16(bda::at(bda::kCursorType));
  crtc_->set_reg(Crtc::kCursorStart, static_cast<uint8_t>(cursor_type >> 8));
  crtc_->set_reg(Crtc::kCursorEnd, static_cast<uint8_t>(cursor_type & 0xFF));
  crtc_->set_reg(Crtc::kCursorHigh, static_cast<uint8_t>(start >> 8));  // the cursor at the page's first cell
  crtc_->set_reg(Crtc::kCursorLow, static_cast<uint8_t>(start & 0xFF));
  m_.ports().attach(Crtc::kIndexPort, Crtc::kDataPort, crtc_.get());
  status_ = std::make_unique<RetraceStatus>();
  m_.ports().attach(RetraceStatus::kPort, RetraceStatus::kPort, status_.get());

  if (adapter == Adapter::kCga) {
    snow_ = std::make_unique<SnowMonitor>(m_.cpu(), *status_);
    const uint32_t first = static_cast<uint32_t>(memory_map::kColourTextSegment) << 4;
    mem.set_watcher(snow_.get(), first, first + 0x7FFF);
  }
}

VideoHardware::~VideoHardware() {
  if (snow_ != nullptr) m_.memory().set_watcher(nullptr, 0, 0);
}

void VideoHardware::print_screen(std::ostream& out, ScreenReport kind) const {
  write_screen(out, m_.memory(), display_, kind);
}

}  // namespace pc::video
