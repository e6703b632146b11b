#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extlib/library.hpp"
#include "extlib/mouse/mouse.hpp"
#include "tests/extlib/mouse/mouse_fixture.hpp"

namespace {

using mouse_test::int33_calls;
using mouse_test::shown;
using mouse_test::with_mouse;
using mouse_test::without_mouse;
using support::Session;

// Presence is read from the INT 33h vector alone, whatever lies behind it: null or an IRET byte means no
// driver, anything else a driver, and INT 33h is never called to find out.
TEST(MousePresent, JudgedFromTheVectorAlone) {
  struct Case {
    const char* name;
    pc::MouseVector machine;
    bool own_vector;  // the test points INT 33h at `target` holding `byte`
    pc::FarPtr target;
    uint8_t byte;
    uint16_t present;
  };
  const Case cases[] = {
      {"the driver", pc::MouseVector::kDriver, false, {}, 0, 1},
      {"null vector", pc::MouseVector::kNull, false, {}, 0, 0},
      {"the BIOS's dummy IRET", pc::MouseVector::kIret, false, {}, 0, 0},
      {"an IRET of a resident program", pc::MouseVector::kNull, true, {0x5000, 0x0123}, 0xCF, 0},
      {"an IRET in segment 0", pc::MouseVector::kNull, true, {0x0000, 0x0500}, 0xCF, 0},
      {"code that is not a driver", pc::MouseVector::kNull, true, {0x5000, 0x0123}, 0xEA, 1},
      {"offset 0 of another segment", pc::MouseVector::kNull, true, {0x5000, 0x0000}, 0x00, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s(without_mouse(c.machine));
    if (c.own_vector) {
      s.memory().write8(c.target, c.byte);
      s.machine().set_vector(0x33, c.target);
    }
    pc::Trace& trace = s.trace();
    EXPECT_EQ(extlib::mouse_present(s.lib()), c.present);
    EXPECT_EQ(s.lib().mouse.present, c.present);
    EXPECT_EQ(s.lib().mouse.detection, 0);
    EXPECT_EQ(trace.count(0x33), 0u);
  }
}

// Text columns need the probe's pixels per column, so the first presence test runs it, with or without a
// mouse.
TEST(MousePresent, CompletesTheVideoStateFirst) {
  for (pc::MouseVector v : {pc::MouseVector::kDriver, pc::MouseVector::kNull}) {
    pc::Profile p = without_mouse(v);
    p.video_mode = 0x01;  // 40 x 25
    Session s(p);
    ASSERT_EQ(s.lib().video.initialised, 0);
    extlib::mouse_present(s.lib());
    EXPECT_EQ(s.lib().video.initialised, 1);
    EXPECT_EQ(s.lib().video.columns, 40);
    EXPECT_EQ(s.lib().video.mouse_pixels_per_column, 16);
  }
}

// Once tested, the answer stays whatever happens to the vector.
TEST(MousePresent, TheAnswerIsKept) {
  Session s(with_mouse());
  const pc::FarPtr driver = s.machine().vector(0x33);
  ASSERT_EQ(extlib::mouse_present(s.lib()), 1);
  s.machine().set_vector(0x33, pc::kNullPtr);
  EXPECT_EQ(extlib::mouse_present(s.lib()), 1);

  Session late(with_mouse());
  late.machine().set_vector(0x33, pc::kNullPtr);
  ASSERT_EQ(extlib::mouse_present(late.lib()), 0);
  late.machine().set_vector(0x33, driver);
  EXPECT_EQ(extlib::mouse_present(late.lib()), 0);
  EXPECT_EQ(extlib::mouse_cursor_on(late.lib()), 0);
  EXPECT_FALSE(late.pc().mouse()->cursor_visible());
}

// The flag spares the driver repeated calls: each routine calls it only when the flag changes, and both
// answer 1 with a mouse every time.
TEST(MouseCursor, TheDriverIsCalledOnlyWhenTheFlagChanges) {
  enum Op { kOn, kOff };
  struct Case {
    const char* name;
    std::vector<Op> ops;
    size_t shows, hides;
    uint16_t flag;
  };
  const Case cases[] = {
      {"off while never shown", {kOff}, 0, 0, 0}, {"on", {kOn}, 1, 0, 1},
      {"on twice", {kOn, kOn}, 1, 0, 1},          {"on, off twice", {kOn, kOff, kOff}, 1, 1, 0},
      {"on, off, on", {kOn, kOff, kOn}, 2, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s(with_mouse());
    s.trace();
    for (Op op : c.ops)
      EXPECT_EQ(op == kOn ? extlib::mouse_cursor_on(s.lib()) : extlib::mouse_cursor_off(s.lib()), 1);
    EXPECT_EQ(int33_calls(s, 0x0001), c.shows);
    EXPECT_EQ(int33_calls(s, 0x0002), c.hides);
    EXPECT_EQ(s.machine().trace().count(0x33), c.shows + c.hides);
    EXPECT_EQ(extlib::mouse_cursor_shown(s.lib()), c.flag);
    EXPECT_EQ(s.pc().mouse()->cursor_visible(), c.flag == 1);
  }
}

TEST(MouseCursor, MCsroffPostsWhetherThereIsAMouse) {
  Session s(with_mouse());
  extlib::mouse_cursor_on(s.lib());
  ASSERT_TRUE(s.pc().mouse()->cursor_visible());
  EXPECT_EQ(shown(s.call(extlib::M_CSROFF)), ".T.");
  EXPECT_FALSE(s.pc().mouse()->cursor_visible());
  EXPECT_EQ(shown(s.call(extlib::M_CSROFF)), ".T.");
  EXPECT_EQ(s.pc().mouse()->cursor_counter(), -1);  // not hidden a second time

  Session none(without_mouse(pc::MouseVector::kNull));
  EXPECT_EQ(shown(none.call(extlib::M_CSROFF)), ".F.");
}

}  // namespace
