#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "extlib/box/shadow_geometry.hpp"

namespace extlib {
// Readable failures.
std::ostream& operator<<(std::ostream& out, const ShadowRun& r) {
  return out << (r.part == ShadowRun::Part::kColumn ? "column" : "row") << " at " << r.row << "," << r.column
             << " x" << r.count << (r.leftwards ? " leftwards" : "");
}
std::ostream& operator<<(std::ostream& out, const ScreenRect& r) {
  return out << r.top << "," << r.left << "-" << r.bottom << "," << r.right;
}
}  // namespace extlib

namespace {

using extlib::ScreenRect;
using extlib::ShadowRun;

constexpr uint16_t kLastRow = 24;
constexpr uint16_t kLastColumn = 79;

ShadowRun col(uint16_t row, uint16_t column, uint16_t count) {
  return {ShadowRun::Part::kColumn, row, column, count, false};
}
ShadowRun row(uint16_t r, uint16_t column, uint16_t count, bool leftwards = false) {
  return {ShadowRun::Part::kRow, r, column, count, leftwards};
}

std::vector<ShadowRun> runs_of(const extlib::ShadowPlan& p) {
  return {p.runs.begin(), p.runs.begin() + p.size};
}

TEST(ShadowGeometry, RectIsClampedSignedThenOrdered) {
  struct Case {
    int16_t top, left, bottom, right;
    uint16_t last_row, last_column;
    ScreenRect expect;
  };
  const Case cases[] = {
      {5, 10, 8, 20, 24, 79, {5, 10, 8, 20}},
      {20, 70, 5, 10, 24, 79, {5, 10, 20, 70}},
      {-3, -3, 99, 200, 24, 79, {0, 0, 24, 79}},
      {100, 200, -1, -2, 24, 79, {0, 0, 24, 79}},
      {-32768, 32767, 32767, -32768, 24, 79, {0, 0, 24, 79}},
      {30, 5, 49, 5, 49, 39, {30, 5, 49, 5}},
      {60, 50, 60, 50, 49, 39, {49, 39, 49, 39}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(extlib::screen_rect(c.top, c.left, c.bottom, c.right, c.last_row, c.last_column), c.expect)
        << c.top << "," << c.left << "," << c.bottom << "," << c.right;
}

// The rectangle of rows 5 to 8 and columns 10 to 20 in every position, with and without the double-width
// flag, in the order the runs are written.
TEST(ShadowGeometry, EveryPositionAroundAFreeRectangle) {
  const ScreenRect r{5, 10, 8, 20};
  struct Case {
    uint16_t position;
    bool d;
    std::vector<ShadowRun> runs;
  };
  const Case cases[] = {
      {1, false, {col(6, 9, 4), row(9, 10, 10)}},
      {1, true, {col(6, 9, 4), col(6, 8, 4), row(9, 10, 9)}},
      {2, false, {row(9, 10, 11)}},
      {2, true, {row(9, 10, 11)}},
      {3, false, {col(6, 21, 4), row(9, 20, 10, true)}},
      {3, true, {col(6, 22, 4), col(6, 21, 4), row(9, 20, 9, true)}},
      {4, false, {col(5, 9, 4)}},
      {4, true, {col(5, 9, 4)}},
      {6, false, {col(5, 21, 4)}},
      {6, true, {col(5, 21, 4)}},
      {7, false, {col(4, 9, 4), row(4, 10, 10)}},
      {7, true, {col(4, 8, 4), col(4, 9, 4), row(4, 10, 9)}},
      {8, false, {row(4, 10, 11)}},
      {8, true, {row(4, 10, 11)}},
      {9, false, {row(4, 11, 10), col(4, 21, 4)}},
      {9, true, {row(4, 12, 9), col(4, 22, 4), col(4, 21, 4)}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(runs_of(extlib::shadow_plan(c.position, c.d, r, kLastRow, kLastColumn)), c.runs)
        << "position " << c.position << " d " << c.d;
}

TEST(ShadowGeometry, PositionsThatCastNoShadow) {
  const ScreenRect r{5, 10, 8, 20};
  for (const uint16_t position : std::vector<uint16_t>{0, 5, 10, 11, 0x7FFF, 0x8000, 0xFFFE, 0xFFFF}) {
    EXPECT_EQ(extlib::shadow_plan(position, false, r, kLastRow, kLastColumn).size, 0) << position;
    EXPECT_EQ(extlib::shadow_plan(position, true, r, kLastRow, kLastColumn).size, 0) << position;
  }
}

// What falls off the screen is left out, the column part and the row part each on its own.
TEST(ShadowGeometry, ClippingAtTheScreensEdges) {
  struct Case {
    const char* name;
    ScreenRect r;
    uint16_t position;
    bool d;
    std::vector<ShadowRun> runs;
  };
  const Case cases[] = {
      {"bottom on the last row, lower left", {21, 10, 24, 20}, 1, false, {col(22, 9, 3)}},
      {"bottom on the last row, lower right", {21, 10, 24, 20}, 3, true, {col(22, 22, 3), col(22, 21, 3)}},
      {"bottom on the last row, below", {21, 10, 24, 20}, 2, false, {}},
      {"left column 0, lower left", {5, 0, 8, 20}, 1, false, {row(9, 0, 20)}},
      {"left column 0, lower left, d", {5, 0, 8, 20}, 1, true, {row(9, 0, 19)}},
      {"left column 1, lower left, d", {5, 1, 8, 20}, 1, true, {col(6, 0, 4), row(9, 1, 18)}},
      {"left column 1, upper left, d", {5, 1, 8, 20}, 7, true, {col(4, 0, 4), row(4, 1, 18)}},
      {"left column 0, left", {5, 0, 8, 20}, 4, false, {}},
      {"right column last, lower right", {5, 60, 8, 79}, 3, false, {row(9, 79, 19, true)}},
      {"right column last, upper right", {5, 60, 8, 79}, 9, true, {row(4, 62, 18)}},
      {"right column last, right", {5, 60, 8, 79}, 6, false, {}},
      {"right column one short, lower right, d",
       {5, 60, 8, 78},
       3,
       true,
       {col(6, 79, 4), row(9, 78, 17, true)}},
      {"right column one short, upper right, d", {5, 60, 8, 78}, 9, true, {row(4, 62, 17), col(4, 79, 4)}},
      {"top row 0, upper right", {0, 10, 8, 20}, 9, false, {col(0, 21, 8)}},
      {"top row 0, upper left, d", {0, 10, 8, 20}, 7, true, {col(0, 8, 8), col(0, 9, 8)}},
      {"top row 0, above", {0, 10, 8, 20}, 8, false, {}},
      {"one row on row 0, upper left", {0, 10, 0, 20}, 7, false, {}},
      {"one row on row 0, upper right", {0, 10, 0, 20}, 9, true, {}},
      {"one row on the last row, lower left", {24, 10, 24, 20}, 1, false, {}},
      {"one column, lower left", {5, 10, 8, 10}, 1, false, {col(6, 9, 4)}},
      {"one column, upper right", {5, 10, 8, 10}, 9, false, {col(4, 11, 4)}},
      {"two columns, lower left, d", {5, 10, 8, 11}, 1, true, {col(6, 9, 4), col(6, 8, 4)}},
      {"two columns, lower right, d", {5, 10, 8, 11}, 3, true, {col(6, 13, 4), col(6, 12, 4)}},
      {"lower right corner of the screen", {20, 70, 24, 79}, 3, true, {}},
      {"upper left corner of the screen", {0, 0, 5, 10}, 7, true, {}},
      {"whole screen, every corner", {0, 0, 24, 79}, 1, true, {}},
      {"one cell in the middle, lower right", {12, 40, 12, 40}, 3, false, {col(13, 41, 1)}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(runs_of(extlib::shadow_plan(c.position, c.d, c.r, kLastRow, kLastColumn)), c.runs) << c.name;
}

// The last row and column are the screen's, not 24 and 79.
TEST(ShadowGeometry, OtherScreenSizes) {
  // 40 x 50: a rectangle on the last column and the last row of that screen.
  EXPECT_EQ(runs_of(extlib::shadow_plan(3, false, {45, 30, 48, 39}, 49, 39)),
            (std::vector{row(49, 39, 9, true)}));
  EXPECT_EQ(runs_of(extlib::shadow_plan(1, false, {45, 30, 49, 38}, 49, 39)), (std::vector{col(46, 29, 4)}));
  EXPECT_EQ(runs_of(extlib::shadow_plan(2, false, {45, 30, 48, 38}, 49, 39)), (std::vector{row(49, 30, 9)}));
}

}  // namespace
