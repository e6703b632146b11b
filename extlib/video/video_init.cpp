#include "extlib/library.hpp"
#include "extlib/video/video.hpp"

namespace extlib {

namespace {

constexpr uint8_t kVideoInterrupt = 0x10;
constexpr uint16_t kGetVideoMode = 0x0F00;

// The BIOS data area fields that describe the screen on an EGA-class BIOS.
constexpr uint16_t kBiosDataSegment = 0x0040;
constexpr uint16_t kBdaColumns = 0x4A;      // word
constexpr uint16_t kBdaPageOffset = 0x4E;   // word: offset of the active page
constexpr uint16_t kBdaRowsLessOne = 0x84;  // byte
constexpr uint16_t kBdaCharHeight = 0x85;   // word

constexpr uint16_t kMonoSegment = 0xB000;
constexpr uint16_t kColourSegment = 0xB800;

constexpr int16_t kMda = 0;
constexpr int16_t kCga = 1;
constexpr uint16_t kFirstEgaClass = 2;  // compared unsigned, so the unidentified class -1 counts as well

}  // namespace

PixelSize video_pixel_size(uint8_t mode) {
  if (mode <= 0x03 || mode == 0x07) return {0, 0};
  if (mode <= 0x0D || mode == 0x13) return {320, 200};
  if (mode == 0x0E) return {640, 200};
  if (mode <= 0x10) return {640, 350};
  if (mode <= 0x12) return {640, 480};
  return {0, 0};
}

void video_init(Library& lib) {
  VideoState& v = lib.video;
  pc::Machine& m = lib.machine;
  const pc::Memory& mem = m.memory();

  if (v.probe_switch != 0) {
    v.display_code = video_display_code(lib);
    v.adapter_class = video_adapter_class(lib);
    if (v.adapter_class == kMda) v.char_height = 14;
    if (v.adapter_class == kCga) v.char_height = 8;
  }

  pc::Regs r;
  r.ax = kGetVideoMode;
  m.intr(kVideoInterrupt, r);
  v.columns = r.ah();
  v.last_column = static_cast<uint16_t>(r.ah() - 1);
  v.active_page = r.bh();
  v.video_mode = r.al();

  const PixelSize pixels = video_pixel_size(r.al());
  v.pixel_width = pixels.width;
  v.pixel_height = pixels.height;
  v.pixel_height_x40 = static_cast<uint16_t>(pixels.height * 40);

  v.page_offset = mem.read16({kBiosDataSegment, kBdaPageOffset});
  v.last_row = 24;
  v.rows = 25;

  if (static_cast<uint16_t>(v.adapter_class) >= kFirstEgaClass) {
    uint8_t b = mem.read8({kBiosDataSegment, kBdaRowsLessOne});
    if (b == 0) b = 24;  // a BIOS that does not keep the field
    v.last_row = b;
    v.rows = static_cast<uint8_t>(b + 1);  // 8 bits: a byte of 255 gives 0 rows
    v.columns = mem.read16({kBiosDataSegment, kBdaColumns});
    v.last_column = static_cast<uint16_t>(v.columns - 1);
    // The mouse driver's virtual screen is 640 pixels wide in every text mode, 16 a column in 40 columns.
    v.mouse_pixels_per_column = v.last_column < 79 ? 16 : 8;
    v.char_height = mem.read16({kBiosDataSegment, kBdaCharHeight});
  }

  v.video_segment = video_is_colour(lib) == 1 ? kColourSegment : kMonoSegment;

  v.cells_per_screen = static_cast<uint16_t>((v.rows & 0xFF) * (v.columns & 0xFF));
  v.bytes_per_screen = static_cast<uint16_t>(2 * v.cells_per_screen);
  v.last_cell_offset = static_cast<uint16_t>(v.bytes_per_screen + v.page_offset - 2);
  v.bytes_per_row = static_cast<uint16_t>(2 * v.columns);

  uint16_t start = v.page_offset;
  for (uint16_t& entry : v.row_start) {
    entry = start;
    start = static_cast<uint16_t>(start + v.bytes_per_row);
  }

  v.window_top = 0;
  v.window_left = 0;
  v.window_bottom = v.last_row;
  v.window_right = v.last_column;
  v.initialised = 1;
}

void video_ensure_init(Library& lib) {
  if (lib.video.initialised != 1) video_init(lib);
}

}  // namespace extlib
