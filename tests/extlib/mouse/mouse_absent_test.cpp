#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "extlib/library.hpp"
#include "extlib/mouse/mouse.hpp"
#include "tests/extlib/mouse/mouse_fixture.hpp"

namespace {

using mouse_test::shown;
using mouse_test::with_mouse;
using mouse_test::without_mouse;
using support::logical;
using support::num;
using support::Session;

// Without a driver, or with support switched off, every routine answers at once without calling the
// driver: these are the answers, with the event position each one leaves when it was at row 3, column 5
// before the call.
TEST(MouseAbsent, EveryRoutineGivesItsNoMouseAnswer) {
  struct Routine {
    const char* name;
    std::function<std::string(Session&)> run;
    const char* answer;
    int16_t event_row;  // the column goes with it: 5 for 3, -1 for -1
  };
  using extlib::Library;
  const auto value = [](uint16_t v) { return std::to_string(v); };
  const auto signed_value = [](int16_t v) { return std::to_string(v); };
  const Routine routines[] = {
      {"mouse_present", [&](Session& s) { return value(extlib::mouse_present(s.lib())); }, "0", 3},
      {"mouse_cursor_on", [&](Session& s) { return value(extlib::mouse_cursor_on(s.lib())); }, "0", 3},
      {"mouse_cursor_off", [&](Session& s) { return value(extlib::mouse_cursor_off(s.lib())); }, "0", 3},
      {"M_CSRON", [](Session& s) { return shown(s.call(extlib::M_CSRON)); }, ".F.", 3},
      {"M_CSROFF", [](Session& s) { return shown(s.call(extlib::M_CSROFF)); }, ".F.", 3},
      {"mouse_row", [&](Session& s) { return signed_value(extlib::mouse_row(s.lib())); }, "-1", 3},
      {"mouse_col", [&](Session& s) { return signed_value(extlib::mouse_col(s.lib())); }, "-1", 3},
      {"M_REGION", [](Session& s) { return shown(s.call(extlib::M_REGION)); }, ".F.", 3},
      {"mouse_in_region", [&](Session& s) { return value(extlib::mouse_in_region(s.lib(), -1, -1, -1, -1)); },
       "0", 3},
      {"mouse_button_held", [&](Session& s) { return value(extlib::mouse_button_held(s.lib(), 0)); }, "0",
       -1},
      {"_ISBUTTON", [](Session& s) { return shown(s.call(extlib::ISBUTTON, {num(0)})); }, ".F.", -1},
      {"mouse_buttons_up", [&](Session& s) { return value(extlib::mouse_buttons_up(s.lib(), 0)); }, "0", 3},
      {"mouse_buttons_down", [&](Session& s) { return value(extlib::mouse_buttons_down(s.lib())); }, "0", -1},
      {"M_WAIT", [](Session& s) { return shown(s.call(extlib::M_WAIT, {num(0)})); }, "NIL", 3},
      {"mouse_reset", [&](Session& s) { return value(extlib::mouse_reset(s.lib())); }, "0", 3},
      {"MOUSE(.T.)", [](Session& s) { return shown(s.call(extlib::MOUSE, {logical(true)})); }, ".F.", 3},
  };
  struct Absence {
    const char* name;
    pc::Profile profile;
    bool switch_off;
  };
  const Absence absences[] = {
      {"null vector", without_mouse(pc::MouseVector::kNull), false},
      {"IRET vector", without_mouse(pc::MouseVector::kIret), false},
      {"support switched off", with_mouse({{0, 0, 0}}), true},
  };
  for (const Absence& a : absences) {
    for (const Routine& r : routines) {
      if (a.switch_off && std::string(r.name) == "MOUSE(.T.)") continue;  // that switches it on again
      SCOPED_TRACE(std::string(a.name) + ", " + r.name);
      Session s(a.profile);
      Library& lib = s.lib();
      if (a.switch_off) extlib::mouse_enable(lib, 0);
      lib.mouse.event_row = 3;
      lib.mouse.event_column = 5;
      pc::Trace& trace = s.trace();
      EXPECT_EQ(r.run(s), r.answer);
      EXPECT_EQ(trace.count(0x33), 0u);
      EXPECT_EQ(lib.mouse.event_row, r.event_row);
      EXPECT_EQ(lib.mouse.event_column, r.event_row == 3 ? 5 : -1);
      EXPECT_EQ(lib.mouse.present, 0);
      EXPECT_EQ(lib.mouse.cursor_shown, 0);
      EXPECT_EQ(lib.mouse.button_count, -1);
      EXPECT_EQ(lib.mouse.click_count, 1);
    }
  }
}

}  // namespace
