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
using support::logical;
using support::nil;
using support::num;
using support::Session;
using support::text;

// MOUSE takes its argument without a type test: absent, NIL, false and 0 switch support off, any other
// value switches it on.
TEST(MouseSwitch, ArgumentOfMouse) {
  struct Case {
    const char* name;
    std::vector<rt::Argument> args;
    const char* result;
    int16_t detection;
    uint16_t present;
  };
  const Case cases[] = {
      {"no argument", {}, ".F.", 0, 0},       {"NIL", {nil()}, ".F.", 0, 0},
      {".F.", {logical(false)}, ".F.", 0, 0}, {"0", {num(0)}, ".F.", 0, 0},
      {".T.", {logical(true)}, ".T.", 1, 1},  {"1", {num(1)}, ".T.", 1, 1},
      {"a text", {text("Y")}, ".T.", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s(with_mouse());
    pc::Trace& trace = s.trace();
    EXPECT_EQ(shown(s.call(extlib::MOUSE, c.args)), c.result);
    EXPECT_EQ(s.lib().mouse.detection, c.detection);
    EXPECT_EQ(s.lib().mouse.present, c.present);
    EXPECT_EQ(trace.count(0x33), 0u);
  }
}

TEST(MouseSwitch, OnWithoutADriverFindsNone) {
  for (pc::MouseVector v : {pc::MouseVector::kNull, pc::MouseVector::kIret}) {
    Session s(without_mouse(v));
    EXPECT_EQ(shown(s.call(extlib::MOUSE, {logical(true)})), ".F.");
    EXPECT_EQ(s.lib().mouse.detection, 0);
    EXPECT_EQ(s.lib().mouse.present, 0);
  }
}

// Switching off does not hide the cursor, and the flag keeps saying that it is shown, so after switching
// on again the cursor is hidden by the first M_CSROFF and shown again only once it has been hidden.
TEST(MouseSwitch, OffLeavesTheCursorToTheDriver) {
  Session s(with_mouse());
  extlib::Library& lib = s.lib();
  const pc::mouse::MouseDriver& driver = *s.pc().mouse();
  ASSERT_EQ(extlib::mouse_cursor_on(lib), 1);
  pc::Trace& trace = s.trace();

  EXPECT_EQ(shown(s.call(extlib::MOUSE, {logical(false)})), ".F.");
  EXPECT_EQ(shown(s.call(extlib::M_CSROFF)), ".F.");
  EXPECT_TRUE(driver.cursor_visible());
  EXPECT_EQ(extlib::mouse_cursor_shown(lib), 1);
  EXPECT_EQ(trace.count(0x33), 0u);

  EXPECT_EQ(shown(s.call(extlib::MOUSE, {logical(true)})), ".T.");
  EXPECT_EQ(extlib::mouse_cursor_on(lib), 1);
  EXPECT_EQ(trace.count(0x33), 0u);
  EXPECT_EQ(shown(s.call(extlib::M_CSROFF)), ".T.");
  EXPECT_FALSE(driver.cursor_visible());
  EXPECT_EQ(extlib::mouse_cursor_on(lib), 1);
  EXPECT_TRUE(driver.cursor_visible());
  EXPECT_EQ(int33_calls(s, 0x0002), 1u);
  EXPECT_EQ(int33_calls(s, 0x0001), 1u);
}

// A driver loaded after the first test (from a DOS shell that the program ran) is found only when support
// is switched on again, and one removed meanwhile is then missed.
TEST(MouseSwitch, OnDetectsAfresh) {
  Session s(with_mouse());
  extlib::Library& lib = s.lib();
  const pc::FarPtr driver = s.machine().vector(0x33);
  s.machine().set_vector(0x33, pc::kNullPtr);
  ASSERT_EQ(extlib::mouse_present(lib), 0);
  s.machine().set_vector(0x33, driver);
  EXPECT_EQ(extlib::mouse_cursor_off(lib), 0);
  EXPECT_EQ(extlib::mouse_enable(lib, 1), 1);
  EXPECT_EQ(lib.mouse.detection, 1);
  EXPECT_EQ(extlib::mouse_present(lib), 1);

  s.memory().write8({0x5000, 0}, 0xCF);
  s.machine().set_vector(0x33, {0x5000, 0});
  EXPECT_EQ(extlib::mouse_present(lib), 1);
  EXPECT_EQ(extlib::mouse_enable(lib, 1), 0);
  EXPECT_EQ(lib.mouse.detection, 0);
  EXPECT_EQ(extlib::mouse_present(lib), 0);
}

TEST(MouseReset, KeepsTheButtonsAndForgetsTheCursor) {
  pc::Profile p = with_mouse();
  p.mouse_buttons = 3;
  Session s(p);
  extlib::Library& lib = s.lib();
  EXPECT_EQ(extlib::mouse_button_count(lib), -1);
  extlib::mouse_cursor_on(lib);
  pc::Trace& trace = s.trace();
  EXPECT_EQ(extlib::mouse_reset(lib), 1);
  EXPECT_EQ(extlib::mouse_button_count(lib), 3);
  EXPECT_EQ(extlib::mouse_cursor_shown(lib), 0);
  EXPECT_FALSE(s.pc().mouse()->cursor_visible());
  EXPECT_EQ(lib.mouse.detection, 0);
  EXPECT_EQ(lib.mouse.present, 1);
  EXPECT_EQ(int33_calls(s, 0x0000), 1u);
  EXPECT_EQ(trace.count(0x33), 1u);
  // The flag follows the driver, so the cursor can be shown again.
  EXPECT_EQ(extlib::mouse_cursor_on(lib), 1);
  EXPECT_TRUE(s.pc().mouse()->cursor_visible());
}

// A driver whose reset reports a failure in AX still has its button count kept.
TEST(MouseReset, ButtonCountKeptWhenTheResetFails) {
  Session s(with_mouse());
  s.machine().set_vector(0x33, s.machine().add_rom_service([](pc::Regs& r) {
    if (r.ax != 0) return;
    r.ax = 0x0000;
    r.bx = 0x0002;
  }));
  EXPECT_EQ(extlib::mouse_reset(s.lib()), 0);
  EXPECT_EQ(extlib::mouse_button_count(s.lib()), 2);
}

TEST(MouseReset, NothingWithoutAMouse) {
  Session s(with_mouse());
  extlib::Library& lib = s.lib();
  extlib::mouse_cursor_on(lib);
  extlib::mouse_enable(lib, 0);
  pc::Trace& trace = s.trace();
  EXPECT_EQ(extlib::mouse_reset(lib), 0);
  EXPECT_EQ(extlib::mouse_button_count(lib), -1);
  EXPECT_EQ(extlib::mouse_cursor_shown(lib), 1);
  EXPECT_EQ(trace.count(0x33), 0u);
}

}  // namespace
