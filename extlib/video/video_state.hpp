#pragma once

#include <array>
#include <cstdint>

namespace extlib {

// What the library knows of the screen: completed once, on first use, and never reset.
struct VideoState {
  int16_t adapter_class = 0;  // -1 unidentified, 0 MDA, 1 CGA, 2 EGA, 3 VGA, 4 MCGA, 5 PGA
  int16_t display_code = 0;   // display combination code of the active display, -1 when none is known
  uint16_t video_mode = 0;
  uint16_t video_segment = 0;  // B000h or B800h
  uint16_t page_offset = 0;
  uint16_t cells_per_screen = 0;
  uint16_t bytes_per_screen = 0;
  uint16_t rows = 0;
  uint16_t columns = 0;
  uint16_t last_row = 0;
  uint16_t last_column = 0;
  uint16_t bytes_per_row = 0;
  uint16_t last_cell_offset = 0;
  uint16_t active_page = 0;
  uint16_t char_height = 0;
  uint16_t pixel_height = 0;
  uint16_t pixel_width = 0;
  uint16_t pixel_height_x40 = 0;
  uint16_t snow = 0;  // not 0: every video memory access waits for a retrace
  uint16_t default_attribute = 7;
  std::array<uint16_t, 3> spare_defaults{0x70, 7, 0x20};
  uint16_t window_top = 0;
  uint16_t window_left = 0;
  uint16_t window_bottom = 0;
  uint16_t window_right = 0;
  std::array<uint16_t, 3> spare_words{1, 0, 0};
  uint16_t probe_switch = 1;
  uint16_t initialised = 0;
  uint16_t mouse_pixels_per_column = 8;
  std::array<uint16_t, 256> row_start{};  // offset of each row's first cell in the video segment
};

}  // namespace extlib
