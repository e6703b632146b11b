#include <gtest/gtest.h>

#include "extlib/video/video.hpp"
#include "tests/support/session.hpp"

namespace {

pc::Regs last_int10(const pc::Trace& t) {
  pc::Regs r;
  for (const pc::TraceEvent& e : t.events()) {
    if (e.kind == pc::TraceEvent::Kind::kInterrupt && e.vector == 0x10) r = e.before;
  }
  return r;
}

// Called first, the cursor setter probes the screen, then sets the cursor on the page active at the probe.
TEST(ScreenCursor, ProbesFirstAndUsesThePageOfTheProbe) {
  pc::Profile p;
  p.page = 2;
  support::Session s(p);
  pc::Trace& t = s.trace();
  extlib::screen_set_cursor(s.lib(), 5, 10);
  EXPECT_EQ(s.lib().video.initialised, 1);
  EXPECT_EQ(t.count(0x10, 0x1A), 3u);
  EXPECT_EQ(last_int10(t).ax & 0xFF00, 0x0200);
  EXPECT_EQ(last_int10(t).bx & 0xFF00, 0x0200);
  EXPECT_EQ(last_int10(t).dx, 0x050A);
  EXPECT_EQ(s.memory().read16({0x40, 0x50 + 2 * 2}), 0x050A);

  s.memory().write8({0x40, 0x62}, 0);  // the active page changes under the program
  extlib::screen_set_cursor(s.lib(), 1, 2);
  EXPECT_EQ(last_int10(t).bx & 0xFF00, 0x0200);
  EXPECT_EQ(s.memory().read16({0x40, 0x50 + 2 * 2}), 0x0102);
  EXPECT_EQ(s.memory().read16({0x40, 0x50}), 0x0000);
}

// Row and column go to the BIOS as their low bytes, untested.
TEST(ScreenCursor, PassesTheLowBytesUnchanged) {
  support::Session s;
  extlib::video_init(s.lib());
  pc::Trace& t = s.trace();
  extlib::screen_set_cursor(s.lib(), 0x0163, 0xFFFF);
  EXPECT_EQ(t.count(0x10), 1u);
  EXPECT_EQ(last_int10(t).dx, 0x63FF);
  EXPECT_EQ(s.memory().read16({0x40, 0x50}), 0x63FF);
}

}  // namespace
