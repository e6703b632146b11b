#include "extlib/box/shadow_geometry.hpp"

#include <utility>

namespace extlib {

namespace {

int16_t clamp(int16_t v, uint16_t last) {
  if (v < 0) return 0;
  const int16_t limit = static_cast<int16_t>(last);
  return v > limit ? limit : v;
}

// Rows and columns are at most 16 bits wide; the arithmetic below is done in 32 bits so that a shadow
// beside row 0 or column 0 can be tested for without wrap-around.
class PlanBuilder {
 public:
  void column(int32_t row, int32_t column, int32_t count) {
    add(ShadowRun::Part::kColumn, row, column, count, false);
  }
  void row(int32_t row, int32_t column, int32_t count, bool leftwards = false) {
    add(ShadowRun::Part::kRow, row, column, count, leftwards);
  }
  ShadowPlan plan;

 private:
  void add(ShadowRun::Part part, int32_t row, int32_t column, int32_t count, bool leftwards) {
    if (count <= 0) return;
    plan.runs[plan.size++] = ShadowRun{part, static_cast<uint16_t>(row), static_cast<uint16_t>(column),
                                       static_cast<uint16_t>(count), leftwards};
  }
};

}  // namespace

ScreenRect screen_rect(int16_t top, int16_t left, int16_t bottom, int16_t right, uint16_t last_row,
                       uint16_t last_column) {
  int16_t t = clamp(top, last_row);
  int16_t b = clamp(bottom, last_row);
  int16_t l = clamp(left, last_column);
  int16_t r = clamp(right, last_column);
  if (t > b) std::swap(t, b);
  if (l > r) std::swap(l, r);
  return {static_cast<uint16_t>(t), static_cast<uint16_t>(l), static_cast<uint16_t>(b),
          static_cast<uint16_t>(r)};
}

ShadowPlan shadow_plan(uint16_t position, bool double_width, ScreenRect r, uint16_t last_row,
                       uint16_t last_column) {
  const int32_t t = r.top, l = r.left, b = r.bottom, rt = r.right;
  const int32_t lr = last_row, lc = last_column;
  const int32_t w = rt - l + 1;
  const int32_t h = b - t + 1;
  const int32_t d = double_width ? 1 : 0;

  // The column part of a corner shadow is the rectangle's height moved one row down or up; the row that
  // would fall off the screen is dropped. Its row part leaves out the 1 + d columns that the column part
  // or the rectangle itself covers.
  const int32_t below_first = t + 1;
  const int32_t below_count = b < lr ? h : h - 1;
  const int32_t above_first = t > 0 ? t - 1 : 0;
  const int32_t above_count = t > 0 ? h : h - 1;
  const int32_t corner_row_count = w - 1 - d;
  const bool room_below = b < lr;
  const bool room_above = t > 0;

  PlanBuilder p;
  switch (position) {
    case 1:  // lower left
      if (l > 0) p.column(below_first, l - 1, below_count);
      if (d == 1 && l > 1) p.column(below_first, l - 2, below_count);
      if (room_below) p.row(b + 1, l, corner_row_count);
      break;
    case 2:  // below
      if (room_below) p.row(b + 1, l, w);
      break;
    case 3:  // lower right; its row part is written from the right column leftwards
      if (d == 1 && rt + 1 < lc) p.column(below_first, rt + 2, below_count);
      if (rt < lc) p.column(below_first, rt + 1, below_count);
      if (room_below) p.row(b + 1, rt, corner_row_count, true);
      break;
    case 4:  // left
      if (l > 0) p.column(t, l - 1, h);
      break;
    case 6:  // right
      if (rt < lc) p.column(t, rt + 1, h);
      break;
    case 7:  // upper left
      if (d == 1 && l > 1) p.column(above_first, l - 2, above_count);
      if (l > 0) p.column(above_first, l - 1, above_count);
      if (room_above) p.row(t - 1, l, corner_row_count);
      break;
    case 8:  // above
      if (room_above) p.row(t - 1, l, w);
      break;
    case 9:  // upper right
      if (room_above) p.row(t - 1, l + 1 + d, corner_row_count);
      if (d == 1 && rt + 1 < lc) p.column(above_first, rt + 2, above_count);
      if (rt < lc) p.column(above_first, rt + 1, above_count);
      break;
    default:  // 0, 5 (the rectangle itself), and every value from 10, negative positions among them
      break;
  }
  return p.plan;
}

}  // namespace extlib
