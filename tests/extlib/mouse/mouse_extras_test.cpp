#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "extlib/library.hpp"
#include "extlib/mouse/mouse.hpp"
#include "tests/extlib/mouse/mouse_fixture.hpp"

namespace {

using mouse_test::int33_calls;
using mouse_test::shown;
using mouse_test::with_mouse;
using support::num;
using support::Session;
using support::text;

struct Cell {
  int16_t row, col;
  friend bool operator==(const Cell&, const Cell&) = default;
};
Cell event_of(Session& s) {
  return {s.lib().mouse.event_row, s.lib().mouse.event_column};
}
constexpr Cell kNoEvent{-1, -1};

// Rows are 8 pixels on every machine; columns are 16 pixels in fewer than 80 columns on an EGA-class or
// unidentified adapter, else 8. The divisions are unsigned.
TEST(MousePosition, TextCellsOnEachMachine) {
  struct Case {
    const char* name;
    pc::Adapter adapter;
    std::optional<uint8_t> mode;
    uint16_t rows;
    pc::MouseSample at;
    Cell cell;
  };
  const Case cases[] = {
      {"vga 80 columns", pc::Adapter::kVga, std::nullopt, 25, {632, 192, 0}, {24, 79}},
      {"inside the first cell", pc::Adapter::kVga, std::nullopt, 25, {7, 7, 0}, {0, 0}},
      {"vga 40 columns", pc::Adapter::kVga, 0x01, 25, {632, 192, 0}, {24, 39}},
      {"ega 40 columns", pc::Adapter::kEga, 0x00, 25, {632, 8, 0}, {1, 39}},
      {"cga 40 columns keeps 8 pixels", pc::Adapter::kCga, 0x01, 25, {632, 0, 0}, {0, 79}},
      {"vga 50 rows", pc::Adapter::kVga, std::nullopt, 50, {0, 392, 0}, {49, 0}},
      {"coordinates beyond 32767", pc::Adapter::kVga, std::nullopt, 25, {0xFFFF, 0x8000, 0}, {4096, 8191}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pc::Profile p = with_mouse({c.at});
    p.adapter = c.adapter;
    p.video_mode = c.mode;
    p.rows = c.rows;
    Session s(p);
    pc::Trace& trace = s.trace();
    EXPECT_EQ(extlib::mouse_row(s.lib()), c.cell.row);
    EXPECT_EQ(extlib::mouse_col(s.lib()), c.cell.col);
    EXPECT_EQ(int33_calls(s, 0x0003), 2u);
    EXPECT_EQ(trace.count(0x33), 2u);
  }
}

// The rectangle holds its bounds, compared as signed numbers and not put in order.
TEST(MouseRegion, RectangleTests) {
  struct Case {
    const char* name;
    std::vector<rt::Argument> args;
    pc::MouseSample at;
    const char* result;
  };
  const Case cases[] = {
      {"no arguments: the cell 0, 0", {}, {7, 7, 0}, ".T."},
      {"no arguments, mouse in column 1", {}, {8, 0, 0}, ".F."},
      {"the one cell", {num(5), num(10), num(5), num(10)}, {80, 40, 0}, ".T."},
      {"top and left bounds included", {num(5), num(10), num(9), num(20)}, {80, 40, 0}, ".T."},
      {"bottom and right bounds included", {num(0), num(0), num(5), num(10)}, {87, 47, 0}, ".T."},
      {"one row below", {num(0), num(0), num(4), num(10)}, {80, 40, 0}, ".F."},
      {"one column right", {num(0), num(0), num(5), num(9)}, {80, 40, 0}, ".F."},
      {"top above bottom", {num(10), num(0), num(5), num(79)}, {0, 56, 0}, ".F."},
      {"left beyond right", {num(0), num(20), num(24), num(5)}, {80, 0, 0}, ".F."},
      {"negative bounds", {num(-1), num(-1), num(0), num(0)}, {0, 0, 0}, ".T."},
      {"65535 is -1", {num(0), num(0), num(65535), num(65535)}, {0, 0, 0}, ".F."},
      {"texts read as 0", {text("5"), text("5"), num(0), num(0)}, {0, 0, 0}, ".T."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s(with_mouse({c.at}));
    EXPECT_EQ(shown(s.call(extlib::M_REGION, c.args)), c.result);
  }
}

// The row comes from one query and the column from the next, so a mouse that moves between them is
// tested at a cell where it never was.
TEST(MouseRegion, RowAndColumnFromTwoQueries) {
  Session s(with_mouse({{800, 80, 0}, {80, 800, 0}}));
  s.trace();
  EXPECT_EQ(shown(s.call(extlib::M_REGION, {num(10), num(10), num(10), num(10)})), ".T.");
  EXPECT_EQ(int33_calls(s, 0x0003), 2u);
}

// The whole button word is compared with the mask.
TEST(MouseButtons, IsButtonComparesTheWholeWord) {
  struct Case {
    uint16_t state;
    std::vector<rt::Argument> args;
    const char* result;
  };
  const Case cases[] = {
      {3, {num(3)}, ".T."}, {7, {num(3)}, ".F."}, {1, {num(3)}, ".F."}, {2, {num(2)}, ".T."},
      {4, {num(4)}, ".T."}, {5, {num(1)}, ".F."}, {0, {num(0)}, ".T."}, {1, {num(0)}, ".F."},
      {0, {}, ".T."},       {1, {}, ".F."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.state) + " " + std::to_string(c.args.size()));
    Session s(with_mouse({{0, 0, c.state}}));
    EXPECT_EQ(shown(s.call(extlib::ISBUTTON, c.args)), c.result);
  }
}

// With click count n a test succeeds only when n queries in a row show the mask; the first that does not
// ends it. The event position is the last query's.
TEST(MouseButtons, ClickCountAsksForQueriesInARow) {
  Session s(with_mouse({{0, 0, 1}, {0, 0, 0}, {16, 8, 1}, {24, 16, 1}, {40, 40, 2}}));
  extlib::Library& lib = s.lib();
  EXPECT_EQ(extlib::mouse_click_count(lib, 2), 1);
  s.trace();
  EXPECT_EQ(extlib::mouse_button_held(lib, 1), 0);
  EXPECT_EQ(s.machine().trace().count(0x33), 2u);
  EXPECT_EQ(event_of(s), kNoEvent);
  EXPECT_EQ(extlib::mouse_is_button(lib, 1), 1);
  EXPECT_EQ(s.machine().trace().count(0x33), 4u);
  EXPECT_EQ(event_of(s), (Cell{2, 3}));
  // A failed test leaves the event where it was.
  EXPECT_EQ(extlib::mouse_button_held(lib, 1), 0);
  EXPECT_EQ(event_of(s), (Cell{2, 3}));
  EXPECT_EQ(extlib::mouse_click_count(lib, -2), 2);
}

// Counted down with 16-bit wrap-around: 0 asks for 65536 agreeing queries.
TEST(MouseButtons, ClickCountZeroMeans65536) {
  Session s(with_mouse({{0, 0, 4}}));
  extlib::mouse_click_count(s.lib(), 0);
  s.trace();
  EXPECT_EQ(extlib::mouse_button_held(s.lib(), 4), 1);
  EXPECT_EQ(s.machine().trace().count(0x33), 65536u);
  EXPECT_EQ(extlib::mouse_click_count(s.lib(), -2), 0);
}

TEST(MouseButtons, ClickCountGetAndSet) {
  Session s(with_mouse());
  extlib::Library& lib = s.lib();
  struct Step {
    int16_t n;
    uint16_t returned;
  };
  const Step steps[] = {{-2, 1}, {-2, 1}, {5, 1}, {-2, 5}, {-1, 5}, {-2, 0xFFFF}, {-3, 0xFFFF}, {-2, 0xFFFD}};
  for (const Step& st : steps)
    EXPECT_EQ(extlib::mouse_click_count(lib, st.n), st.returned) << st.n;
}

// buttons_up looks at the bits the state shares with the mask; buttons_down returns the state word. Each
// sets the event position only when it has something to report.
TEST(MouseButtons, ButtonWords) {
  struct Case {
    const char* name;
    bool up;  // mouse_buttons_up(mask), else mouse_buttons_down()
    uint16_t mask;
    uint16_t state;
    uint16_t result;
    Cell event;
  };
  const Case cases[] = {
      {"up: left up, right down", true, 1, 2, 1, {3, 5}},    {"up: none of the mask", true, 5, 2, 1, {3, 5}},
      {"up: one of the mask down", true, 3, 2, 0, kNoEvent}, {"up: mask 0", true, 0, 7, 1, {3, 5}},
      {"down: nothing", false, 0, 0, 0, kNoEvent},           {"down: middle", false, 0, 4, 4, {3, 5}},
      {"down: all three", false, 0, 7, 7, {3, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s(with_mouse({{40, 24, c.state}}));
    s.trace();
    const uint16_t r = c.up ? extlib::mouse_buttons_up(s.lib(), c.mask) : extlib::mouse_buttons_down(s.lib());
    EXPECT_EQ(r, c.result);
    EXPECT_EQ(event_of(s), c.event);
    EXPECT_EQ(s.machine().trace().count(0x33), 1u);
  }
}

// M_WAIT lasts while the state equals the mask and ends at the first query that differs.
TEST(MouseWait, EndsWhenTheStateChanges) {
  struct Case {
    const char* name;
    std::vector<rt::Argument> args;
    std::vector<pc::MouseSample> samples;
    size_t queries;
  };
  const Case cases[] = {
      {"mask 0: until a button goes down", {num(0)}, {{0, 0, 0}, {0, 0, 0}, {16, 8, 4}}, 3},
      {"no mask: the same", {}, {{0, 0, 0}, {0, 0, 1}}, 2},
      {"mask 1: until the left is let go", {num(1)}, {{0, 0, 1}, {0, 0, 1}, {0, 0, 0}}, 3},
      {"mask 1: or another goes down as well", {num(1)}, {{0, 0, 1}, {0, 0, 3}}, 2},
      {"state not the mask at once", {num(1)}, {{0, 0, 2}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s(with_mouse(c.samples));
    s.trace();
    EXPECT_TRUE(s.call(extlib::M_WAIT, c.args).is_nil());
    EXPECT_EQ(int33_calls(s, 0x0003), c.queries);
    EXPECT_EQ(s.machine().trace().count(0x33), c.queries);
  }
}

// The keyboard is not read while the wait lasts: a key waiting in the buffer neither ends it nor is taken.
TEST(MouseWait, AKeyDoesNotEndIt) {
  pc::Profile p = with_mouse({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 0}});
  p.keys = {{0x1B, 0x01}};
  Session s(p);
  extlib::mouse_present(s.lib());  // the probe's own BIOS calls before the trace
  pc::Trace& trace = s.trace();
  s.call(extlib::M_WAIT, {num(1)});
  EXPECT_EQ(trace.count(0x33), 4u);
  EXPECT_EQ(trace.events().size(), 4u);  // no keyboard or DOS call among them
  EXPECT_FALSE(s.pc().keyboard().empty());
}

TEST(MouseCursor, MCsronShowsOnce) {
  Session s(with_mouse());
  s.trace();
  EXPECT_EQ(shown(s.call(extlib::M_CSRON)), ".T.");
  EXPECT_EQ(shown(s.call(extlib::M_CSRON)), ".T.");
  EXPECT_EQ(int33_calls(s, 0x0001), 1u);
  EXPECT_TRUE(s.pc().mouse()->cursor_visible());
}

}  // namespace
