#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace extlib {

// The frame characters, the fill character and the title of boxes. The eight frame characters and the fill
// character form one nine-byte sequence onto which a frame text is copied.
struct BoxStyle {
  static constexpr std::size_t kTopLeft = 0, kTop = 1, kTopRight = 2, kRight = 3, kBottomRight = 4,
                               kBottom = 5, kBottomLeft = 6, kLeft = 7, kFill = 8;
  static constexpr std::size_t kTitleMax = 130;

  std::array<uint8_t, 9> frame{0xDA, 0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3, 0x00};
  std::array<uint8_t, kTitleMax + 1> title_text{};
  uint16_t title_length = 0;
  int16_t title_position = 1;
  uint8_t title_attribute = 7;
};

}  // namespace extlib
