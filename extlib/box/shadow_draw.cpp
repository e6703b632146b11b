#include "extlib/box/shadow.hpp"
#include "extlib/box/shadow_geometry.hpp"
#include "extlib/library.hpp"
#include "extlib/video/video.hpp"

namespace extlib {

namespace {

constexpr uint8_t kKeepCharacter = 0xFF;
constexpr uint8_t kSpace = 0x20;
constexpr uint16_t kCellBytes = 2;

uint16_t make_cell(uint8_t character, uint8_t attribute) {
  return static_cast<uint16_t>(character | (attribute << 8));
}

// One shadow cell at offset: a kept character is read back from the screen first.
void put_shadow_cell(Library& lib, bool snow, uint16_t offset, uint16_t cell) {
  pc::Memory& mem = lib.machine.memory();
  const uint16_t segment = lib.video.video_segment;
  if ((cell & 0xFF) == kKeepCharacter) {
    const uint8_t on_screen = snow ? video_sync_read_char(lib, offset) : mem.read8({segment, offset});
    cell = static_cast<uint16_t>((cell & 0xFF00) | on_screen);
  }
  if (snow) {
    video_sync_store_cell(lib, offset, cell);
  } else {
    mem.write16({segment, offset}, cell);
  }
}

uint16_t run(Library& lib, uint16_t count, uint16_t cell, uint16_t offset, uint16_t step) {
  const bool snow = lib.video.snow != 0;
  for (uint16_t i = 0; i < count; ++i) {
    put_shadow_cell(lib, snow, offset, cell);
    offset = static_cast<uint16_t>(offset + step);
  }
  return offset;
}

}  // namespace

uint16_t shadow_run_h(Library& lib, uint16_t count, uint16_t cell, uint16_t offset, bool leftwards) {
  // Moving left is adding the two's complement of a cell's width, with the segment's 16-bit wrap-around.
  const uint16_t step = leftwards ? static_cast<uint16_t>(0x10000 - kCellBytes) : kCellBytes;
  return run(lib, count, cell, offset, step);
}

uint16_t shadow_run_v(Library& lib, uint16_t count, uint16_t cell, uint16_t offset) {
  return run(lib, count, cell, offset, lib.video.bytes_per_row);
}

void shadow_draw(Library& lib, int16_t top, int16_t left, int16_t bottom, int16_t right) {
  const ShadowStyle& style = lib.shadow;
  if (style.shadow_switch != 1) return;
  video_ensure_init(lib);
  const VideoState& v = lib.video;

  const ScreenRect r = screen_rect(top, left, bottom, right, v.last_row, v.last_column);

  // The record keeps its characters; only this drawing uses spaces.
  uint8_t horizontal = style.horizontal;
  uint8_t vertical = style.vertical;
  if (style.attribute > 0xFF && horizontal == 0) {
    horizontal = kSpace;
    vertical = kSpace;
  }
  const uint8_t attribute = static_cast<uint8_t>(style.attribute & 0xFF);
  const uint16_t row_cell = make_cell(horizontal, attribute);
  const uint16_t column_cell = make_cell(vertical, attribute);

  const ShadowPlan plan = shadow_plan(static_cast<uint16_t>(style.position), style.double_width != 0, r,
                                      v.last_row, v.last_column);
  for (uint8_t i = 0; i < plan.size; ++i) {
    const ShadowRun& s = plan.runs[i];
    // Rows go no further than the last row, which the BIOS keeps in a byte, so every row has its entry.
    const uint16_t offset =
        static_cast<uint16_t>(v.row_start[static_cast<uint8_t>(s.row)] + kCellBytes * s.column);
    if (s.part == ShadowRun::Part::kColumn) {
      shadow_run_v(lib, s.count, column_cell, offset);
    } else {
      shadow_run_h(lib, s.count, row_cell, offset, s.leftwards);
    }
  }
}

}  // namespace extlib
