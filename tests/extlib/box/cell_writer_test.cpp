#include <gtest/gtest.h>

#include "extlib/box/cell_writer.hpp"
#include "extlib/video/video.hpp"
#include "tests/support/session.hpp"

namespace {

// The cells from offset first, count of them, all equal to cell.
void expect_run(support::Session& s, uint16_t first, uint32_t count, uint16_t cell, const char* what) {
  for (uint32_t i = 0; i < count; ++i) {
    const uint16_t off = static_cast<uint16_t>(first + 2 * i);
    ASSERT_EQ(s.memory().read16({0xB800, off}), cell) << what << " at " << off;
  }
}

uint16_t cell_at(support::Session& s, uint32_t offset) {
  return s.memory().read16({0xB800, static_cast<uint16_t>(offset)});
}

// More cells than the writer gathers at once go out in several stores, in the same places.
TEST(CellWriter, RunLongerThanWhatItGathers) {
  support::Session s;
  extlib::video_ensure_init(s.lib());
  extlib::CellWriter w(s.lib());
  w.move_to(0x0100);
  w.fill(5000, 'x', 0x1E);
  w.fill(3, 'y', 0x1E);
  w.flush();
  EXPECT_EQ(w.position(), 0x0100 + 2 * 5003);
  expect_run(s, 0x0100, 5000, 0x1E78, "long run");
  expect_run(s, 0x0100 + 2 * 5000, 3, 0x1E79, "behind it");
  EXPECT_EQ(cell_at(s, 0x0100 + 2 * 5003), 0x0720);
}

// A row repeated below itself where the rows are back to back but no room is left to gather the copies:
// they go out one row at a time, after what was gathered before.
TEST(CellWriter, RepeatWithoutRoomGoesRowByRow) {
  support::Session s;
  extlib::video_ensure_init(s.lib());
  extlib::CellWriter w(s.lib());
  w.move_to(0);
  w.fill(extlib::CellWriter::kCapacity - 90, 'p', 0x07);
  w.move_to(w.position());
  w.fill(80, 'r', 0x5F);
  ASSERT_TRUE(w.can_repeat());
  w.repeat_row(3);
  w.flush();
  const uint16_t row = 2 * (extlib::CellWriter::kCapacity - 90);
  EXPECT_EQ(w.position(), row + 4 * 160);
  expect_run(s, 0, extlib::CellWriter::kCapacity - 90, 0x0770, "gathered before");
  expect_run(s, row, 4 * 80, 0x5F72, "rows");
  EXPECT_EQ(cell_at(s, row + 4 * 160), 0x0720);
}

// Cells that are skipped keep what they show; a row with skipped cells cannot be repeated.
TEST(CellWriter, SkipLeavesCellsAlone) {
  support::Session s;
  extlib::video_ensure_init(s.lib());
  s.memory().write16({0xB800, 4}, 0x4141);
  extlib::CellWriter w(s.lib());
  w.move_to(0);
  w.fill(2, 'a', 0x1E);
  w.skip(1);
  w.fill(1, 'b', 0x1E);
  EXPECT_FALSE(w.can_repeat());
  w.flush();
  EXPECT_EQ(w.position(), 8);
  EXPECT_EQ(s.memory().read16({0xB800, 0}), 0x1E61);
  EXPECT_EQ(s.memory().read16({0xB800, 2}), 0x1E61);
  EXPECT_EQ(s.memory().read16({0xB800, 4}), 0x4141);
  EXPECT_EQ(s.memory().read16({0xB800, 6}), 0x1E62);
}

// Nothing gathered reaches video memory before it is flushed, so the shadow, which reads the screen,
// must come after the flush; a move to a place that does not follow stores what was gathered first.
TEST(CellWriter, GatheredUntilFlushedOrMoved) {
  support::Session s;
  extlib::video_ensure_init(s.lib());
  extlib::CellWriter w(s.lib());
  w.move_to(0);
  w.fill(4, 'q', 0x2A);
  EXPECT_EQ(s.memory().read16({0xB800, 0}), 0x0720);
  w.move_to(100);
  EXPECT_EQ(s.memory().read16({0xB800, 6}), 0x2A71);
  w.fill(1, 'z', 0x2A);
  w.flush();
  EXPECT_EQ(s.memory().read16({0xB800, 100}), 0x2A7A);
}

// In snow mode each cell goes out at once, and a row is never copied.
TEST(CellWriter, SnowModeStoresAtOnce) {
  pc::Profile p;
  p.adapter = pc::Adapter::kCga;
  support::Session s(p);
  extlib::video_snow_check(s.lib(), 1);
  extlib::CellWriter w(s.lib());
  w.move_to(160);
  w.fill(2, 'k', 0x17);
  EXPECT_EQ(s.memory().read16({0xB800, 162}), 0x176B);
  EXPECT_FALSE(w.can_repeat());
}

}  // namespace
