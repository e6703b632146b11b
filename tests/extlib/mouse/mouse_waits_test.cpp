#include <gtest/gtest.h>

#include "extlib/keyboard/keyboard.hpp"
#include "extlib/library.hpp"
#include "extlib/mouse/mouse.hpp"
#include "tests/extlib/mouse/mouse_fixture.hpp"

namespace {

using mouse_test::int33_calls;
using mouse_test::with_mouse;
using mouse_test::without_mouse;
using support::Session;

constexpr uint16_t kPressData = 0x0005;
constexpr uint16_t kReleaseData = 0x0006;

pc::Profile with_keys(pc::Profile p, const char* keys) {
  EXPECT_TRUE(pc::parse_keys(keys, p.keys));
  return p;
}

// Keyboard polls made since the trace started: each pass that finds no key asks DOS function 06h once.
size_t key_polls(Session& s) {
  return s.machine().trace().count(0x21, 0x06);
}

// An idle procedure that runs in every pass, lets the first passes go by without a key and then has the
// pass return the time-out key Esc: a key that arrives only after some polls.
void key_after_passes(Session& s, int passes) {
  auto left = std::make_shared<int>(passes);
  extlib::key_set_idle(
      s.lib(), 0, [left](uint32_t&) -> uint16_t { return (*left)-- > 0 ? 1 : 0; }, 0x1B);
}

TEST(MouseWaitsTest, AKeyBeforeTheButtonEndsEitherWait) {
  struct Case {
    const char* keys;
    uint16_t code;
  };
  const Case cases[] = {{"A", 0x41}, {"\\s3B", 28}};  // F1 comes translated
  for (const Case& c : cases) {
    for (bool press : {true, false}) {
      Session s(with_keys(with_mouse({{8, 8, 1}}), c.keys));
      extlib::mouse_click_count(s.lib(), 3);
      s.lib().mouse.event_column = 5;
      s.lib().mouse.event_row = 5;
      const uint16_t got =
          press ? extlib::mouse_wait_press(s.lib(), 1) : extlib::mouse_wait_release(s.lib(), 1);
      EXPECT_EQ(got, c.code) << c.keys;
      EXPECT_EQ(extlib::mouse_event_col(s.lib()), -1);
      EXPECT_EQ(extlib::mouse_event_row(s.lib()), -1);
      EXPECT_EQ(extlib::mouse_click_count(s.lib(), -2), 3);
    }
  }
}

TEST(MouseWaitsTest, PressWaitEndsOnExactlyTheMaskAndReportsTheLastPress) {
  // The left button goes down at (80, 16) together with the right one; then the right one is let go and
  // the hand moves on. Only the word 1 ends a wait for mask 1, and the event is where left was pressed.
  Session s(with_mouse({{0, 0, 0}, {80, 16, 3}, {160, 40, 1}}));
  s.trace();
  EXPECT_EQ(extlib::mouse_wait_press(s.lib(), 1), 0);
  EXPECT_EQ(extlib::mouse_event_col(s.lib()), 10);
  EXPECT_EQ(extlib::mouse_event_row(s.lib()), 2);
  EXPECT_EQ(int33_calls(s, kPressData), 3u) << "the clearing query, the word 3, the word 1";
  EXPECT_EQ(key_polls(s), 2u);
  for (const pc::TraceEvent& e : s.machine().trace().events()) {
    if (e.vector == 0x33) {
      EXPECT_EQ(e.before.bx, 0) << "mask 1 is the driver's button 0";
    }
  }
}

TEST(MouseWaitsTest, ClickCountAddsUpQueriesThatNeedNotFollowEachOther) {
  Session s(with_mouse({{0, 0, 0}, {8, 8, 1}, {0, 0, 0}, {16, 8, 1}}));
  extlib::mouse_click_count(s.lib(), 2);
  s.trace();
  EXPECT_EQ(extlib::mouse_wait_press(s.lib(), 1), 0);
  EXPECT_EQ(int33_calls(s, kPressData), 4u);
  // One poll before the first match; the match asks the driver again at once; the mismatch polls again.
  EXPECT_EQ(key_polls(s), 2u);
  EXPECT_EQ(extlib::mouse_click_count(s.lib(), -2), 2);
  EXPECT_EQ(extlib::mouse_event_col(s.lib()), 2) << "the left button's last press was at x 16";
}

TEST(MouseWaitsTest, AStateThatAlreadyHoldsEndsAtTheFirstQueryAfterOnePoll) {
  Session s(with_mouse({{0, 0, 4}}));  // middle button down from the start, and it stays
  s.trace();
  EXPECT_EQ(extlib::mouse_wait_press(s.lib(), 4), 0);
  EXPECT_EQ(key_polls(s), 1u);
  EXPECT_EQ(int33_calls(s, kPressData), 2u);
  for (const pc::TraceEvent& e : s.machine().trace().events()) {
    if (e.vector == 0x33) {
      EXPECT_EQ(e.before.bx, 2) << "mask 4 is the driver's button 2";
    }
  }
}

TEST(MouseWaitsTest, ReleaseWaitForNoButtonReportsTheLastRelease) {
  Session s(with_mouse({{0, 0, 1}, {24, 32, 0}, {200, 100, 0}}));
  s.trace();
  EXPECT_EQ(extlib::mouse_wait_release(s.lib(), 0), 0);
  EXPECT_EQ(int33_calls(s, kReleaseData), 2u) << "no query before the loop";
  EXPECT_EQ(key_polls(s), 2u);
  EXPECT_EQ(extlib::mouse_event_col(s.lib()), 3);
  EXPECT_EQ(extlib::mouse_event_row(s.lib()), 4);
}

TEST(MouseWaitsTest, WithoutAMouseBothWaitsAreKeyWaits) {
  for (pc::MouseVector v : {pc::MouseVector::kNull, pc::MouseVector::kIret}) {
    for (bool press : {true, false}) {
      Session s(without_mouse(v));
      key_after_passes(s, 2);
      s.trace();
      const uint16_t got =
          press ? extlib::mouse_wait_press(s.lib(), 1) : extlib::mouse_wait_release(s.lib(), 1);
      EXPECT_EQ(got, 0x1B);
      EXPECT_EQ(key_polls(s), 3u);
      EXPECT_EQ(s.machine().trace().count(0x33), 0u);
      EXPECT_EQ(extlib::mouse_event_col(s.lib()), -1);
    }
  }
}

TEST(MouseWaitsTest, ButtonTestWithAPollServesTheKeyboardAndDropsItsKey) {
  Session none(with_keys(without_mouse(pc::MouseVector::kNull), "AB"));
  EXPECT_EQ(extlib::mouse_button_held_poll(none.lib(), 0), 0);
  EXPECT_EQ(extlib::mouse_event_row(none.lib()), -1);
  EXPECT_EQ(extlib::mouse_event_col(none.lib()), -1);
  EXPECT_EQ(extlib::key_poll(none.lib()).key, 'B') << "the poll took the A";

  Session s(with_mouse({{40, 24, 2}}));
  EXPECT_EQ(extlib::mouse_button_held_poll(s.lib(), 2), 1);
  EXPECT_EQ(extlib::mouse_event_col(s.lib()), 5);
  EXPECT_EQ(extlib::mouse_event_row(s.lib()), 3);
}

}  // namespace
