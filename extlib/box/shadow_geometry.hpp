#pragma once

#include <array>
#include <cstdint>

// Where a drop shadow falls: pure geometry on rows and columns, with no screen behind it, so that every
// position and every clipping rule can be checked as a table of literal rectangles.
namespace extlib {

// A rectangle of the screen, clamped and in order: top <= bottom <= last row, left <= right <= last column.
struct ScreenRect {
  uint16_t top = 0;
  uint16_t left = 0;
  uint16_t bottom = 0;
  uint16_t right = 0;
  friend constexpr bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// Clamps each coordinate, compared as signed 16-bit values, into 0 to the last row or column (negative
// values become 0, values beyond become the last), then puts top and bottom, and left and right, in order.
ScreenRect screen_rect(int16_t top, int16_t left, int16_t bottom, int16_t right, uint16_t last_row,
                       uint16_t last_column);

// One run of shadow cells. A column part runs down from (row, column); a row part runs along the row from
// (row, column), to the right, or to the left when leftwards is set.
struct ShadowRun {
  enum class Part : uint8_t { kColumn, kRow };
  Part part = Part::kRow;
  uint16_t row = 0;
  uint16_t column = 0;
  uint16_t count = 0;
  bool leftwards = false;
  friend constexpr bool operator==(const ShadowRun&, const ShadowRun&) = default;
};

// The runs of one shadow in the order they are written; runs that clip to nothing are left out.
struct ShadowPlan {
  std::array<ShadowRun, 3> runs{};
  uint8_t size = 0;
};

// The shadow of rectangle r at a keypad position (compared unsigned: 1 to 4 and 6 to 9 cast a shadow,
// everything else none). In the corner positions the double-width flag shifts the shadow two columns
// sideways instead of one.
ShadowPlan shadow_plan(uint16_t position, bool double_width, ScreenRect r, uint16_t last_row,
                       uint16_t last_column);

}  // namespace extlib
