#include <gtest/gtest.h>

#include <vector>

#include "pc/memory_map.hpp"
#include "pc/mouse/mouse_driver.hpp"
#include "tests/support/session.hpp"

namespace {

pc::Profile with_samples(std::vector<pc::MouseSample> samples, uint16_t buttons = 2) {
  pc::Profile p;
  p.mouse = pc::MouseVector::kDriver;
  p.mouse_buttons = buttons;
  p.mouse_states = std::move(samples);
  return p;
}

pc::Regs int33(support::Session& s, uint16_t ax, uint16_t bx = 0) {
  pc::Regs r;
  r.ax = ax;
  r.bx = bx;
  s.machine().intr(0x33, r);
  return r;
}

struct Answer {
  uint16_t ax, bx, cx, dx;
};
void expect_answer(const pc::Regs& r, const Answer& a) {
  EXPECT_EQ(r.ax, a.ax);
  EXPECT_EQ(r.bx, a.bx);
  EXPECT_EQ(r.cx, a.cx);
  EXPECT_EQ(r.dx, a.dx);
}

// What INT 33h points at for each kind of machine: the driver's entry in its own segment, the BIOS's
// dummy IRET, or nothing; only the first runs a driver.
TEST(MouseDriver, VectorFollowsTheProfile) {
  {
    support::Session s(with_samples({}));
    const pc::FarPtr v = s.machine().vector(0x33);
    EXPECT_EQ(v.seg, pc::memory_map::kMouseDriverSegment);
    EXPECT_NE(s.memory().read8(v), 0xCF);
    ASSERT_NE(s.pc().mouse(), nullptr);
    EXPECT_EQ(int33(s, 0x0000).ax, 0xFFFF);
  }
  {
    pc::Profile p;
    p.mouse = pc::MouseVector::kIret;
    support::Session s(p);
    const pc::FarPtr v = s.machine().vector(0x33);
    EXPECT_FALSE(v.is_null());
    EXPECT_EQ(s.memory().read8(v), 0xCF);
    EXPECT_EQ(s.pc().mouse(), nullptr);
    EXPECT_EQ(int33(s, 0x0000).ax, 0x0000);  // nothing ran: AX as it was passed
  }
  {
    pc::Profile p;
    p.mouse = pc::MouseVector::kNull;
    support::Session s(p);
    EXPECT_TRUE(s.machine().vector(0x33).is_null());
    EXPECT_EQ(s.pc().mouse(), nullptr);
  }
}

TEST(MouseDriver, ResetReportsTheButtonsAndHidesTheCursor) {
  for (uint16_t buttons : {uint16_t{2}, uint16_t{3}, uint16_t{0}, uint16_t{0xFFFF}}) {
    SCOPED_TRACE(buttons);
    support::Session s(with_samples({}, buttons));
    int33(s, 0x0001);
    ASSERT_TRUE(s.pc().mouse()->cursor_visible());
    const pc::Regs r = int33(s, 0x0000);
    EXPECT_EQ(r.ax, 0xFFFF);
    EXPECT_EQ(r.bx, buttons);
    EXPECT_FALSE(s.pc().mouse()->cursor_visible());
    EXPECT_EQ(s.pc().mouse()->cursor_counter(), -1);
    EXPECT_EQ(s.pc().mouse()->samples_taken(), 0u);  // the reset reports no button state
  }
}

// The show/hide counter starts at -1, shows at 0 and never goes above it.
TEST(MouseDriver, CursorCounter) {
  struct Case {
    const char* name;
    std::vector<uint16_t> calls;
    int16_t counter;
  };
  const Case cases[] = {
      {"nothing yet", {}, -1},
      {"show", {1}, 0},
      {"a second show is ignored", {1, 1}, 0},
      {"so one hide undoes two shows", {1, 1, 2}, -1},
      {"two hides need two shows", {2, 1}, -1},
      {"two hides and two shows", {2, 1, 1}, 0},
      {"reset forgets the hides", {2, 2, 0, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::Session s(with_samples({}));
    for (uint16_t f : c.calls)
      int33(s, f);
    EXPECT_EQ(s.pc().mouse()->cursor_counter(), c.counter);
    EXPECT_EQ(s.pc().mouse()->cursor_visible(), c.counter == 0);
  }
}

TEST(MouseDriver, EachButtonQueryTakesTheNextSampleAndTheLastStays) {
  support::Session s(with_samples({{8, 16, 0}, {24, 32, 1}, {639, 199, 7}}));
  expect_answer(int33(s, 0x0003), {0x0003, 0, 8, 16});
  expect_answer(int33(s, 0x0003), {0x0003, 1, 24, 32});
  // Functions 5 and 6 take their sample as well.
  EXPECT_EQ(int33(s, 0x0005, 0).ax, 7);
  expect_answer(int33(s, 0x0003), {0x0003, 7, 639, 199});
  EXPECT_EQ(int33(s, 0x0006, 1).ax, 7);
  EXPECT_EQ(s.pc().mouse()->samples_taken(), 5u);
}

// Presses and releases are the changes from one sample to the next; functions 5 and 6 report the count
// since their last call for that button (then clear it) and where the last one happened.
TEST(MouseDriver, PressAndReleaseDataFollowFromTheSequence) {
  support::Session s(with_samples({{0, 0, 0}, {10, 20, 1}, {30, 40, 0}, {50, 60, 1}, {70, 80, 3}}));
  for (int i = 0; i < 4; ++i)
    int33(s, 0x0003);
  expect_answer(int33(s, 0x0005, 0), {3, 2, 50, 60});  // the fifth sample: the right button goes down
  expect_answer(int33(s, 0x0005, 0), {3, 0, 50, 60});  // count cleared, the position kept
  expect_answer(int33(s, 0x0005, 1), {3, 1, 70, 80});
  expect_answer(int33(s, 0x0006, 0), {3, 1, 30, 40});
  expect_answer(int33(s, 0x0006, 1), {3, 0, 0, 0});  // never released
  expect_answer(int33(s, 0x0005, 2), {3, 0, 0, 0});  // the middle button never went down
}

TEST(MouseDriver, ButtonsDownInTheFirstSampleArePressesThere) {
  support::Session s(with_samples({{100, 50, 5}}));
  expect_answer(int33(s, 0x0005, 2), {5, 1, 100, 50});
  expect_answer(int33(s, 0x0005, 0), {5, 1, 100, 50});
  expect_answer(int33(s, 0x0005, 0), {5, 0, 100, 50});
}

TEST(MouseDriver, ResetClearsPressAndReleaseData) {
  support::Session s(with_samples({{16, 8, 1}, {32, 8, 0}, {48, 8, 0}}));
  int33(s, 0x0003);
  int33(s, 0x0003);
  int33(s, 0x0000);
  expect_answer(int33(s, 0x0005, 0), {0, 0, 0, 0});
  expect_answer(int33(s, 0x0006, 0), {0, 0, 0, 0});
}

TEST(MouseDriver, UnknownButtonsAndFunctions) {
  support::Session s(with_samples({{16, 8, 1}}));
  // Button numbers beyond the three the driver tracks report the state and no events.
  for (uint16_t button : {uint16_t{3}, uint16_t{4}, uint16_t{0xFFFF}}) {
    SCOPED_TRACE(button);
    expect_answer(int33(s, 0x0005, button), {1, 0, 0, 0});
    expect_answer(int33(s, 0x0006, button), {1, 0, 0, 0});
  }
  // Functions the model does not know leave the registers alone and take no sample.
  const uint32_t taken = s.pc().mouse()->samples_taken();
  for (uint16_t f : {uint16_t{0x0004}, uint16_t{0x0007}, uint16_t{0x0021}, uint16_t{0x0300}}) {
    SCOPED_TRACE(f);
    expect_answer(int33(s, f, 0x1234), {f, 0x1234, 0, 0});
  }
  EXPECT_EQ(s.pc().mouse()->samples_taken(), taken);
}

}  // namespace
