#include <gtest/gtest.h>

#include <vector>

#include "extlib/box/shadow.hpp"
#include "extlib/video/video.hpp"
#include "tests/extlib/box/screen_fixture.hpp"

namespace {

using boxtest::Cells;
using boxtest::ScreenDiff;
using support::nil;
using support::num;
using support::text;

void set_style(extlib::Library& lib, int16_t position, uint16_t attribute, uint8_t horizontal,
               uint8_t vertical, uint8_t double_width) {
  lib.shadow.position = position;
  lib.shadow.attribute = attribute;
  lib.shadow.horizontal = horizontal;
  lib.shadow.vertical = vertical;
  lib.shadow.double_width = double_width;
}

TEST(ShadowStyle, InitialValues) {
  support::Session s;
  const extlib::ShadowStyle& st = s.lib().shadow;
  EXPECT_EQ(st.position, 1);
  EXPECT_EQ(st.attribute, 8);
  EXPECT_EQ(st.horizontal, 0xFF);
  EXPECT_EQ(st.vertical, 0xFF);
  EXPECT_EQ(st.double_width, 0);
  EXPECT_EQ(st.shadow_switch, 1);
}

// With the style a program starts with, the cells below and to the left keep their characters and turn
// attribute 8; no other cell of the video segment changes.
TEST(ShadowDraw, InitialStyleRepaintsBelowAndLeft) {
  support::Session s;
  ScreenDiff screen(s);
  screen.paint();
  extlib::shadow_draw(s.lib(), 5, 10, 8, 20);
  EXPECT_EQ(screen.changes(), Cells().kept_column(6, 9, 4, 0x08).kept_row(9, 10, 10, 0x08).sorted());
}

// The writers put the runs of the plan where they belong, with the cell each part takes.
TEST(ShadowDraw, PositionsOnTheScreen) {
  struct Case {
    const char* name;
    int16_t top, left, bottom, right;
    int16_t position;
    uint8_t double_width;
    Cells expect;
  };
  const Case cases[] = {
      {"lower right", 5, 10, 8, 20, 3, 0, Cells().column(6, 21, 4, 0xB1, 0x70).row(9, 11, 10, 0xB0, 0x70)},
      {"lower right, two wide", 5, 10, 8, 20, 3, 1,
       Cells().column(6, 21, 4, 0xB1, 0x70).column(6, 22, 4, 0xB1, 0x70).row(9, 12, 9, 0xB0, 0x70)},
      {"below", 5, 10, 8, 20, 2, 0, Cells().row(9, 10, 11, 0xB0, 0x70)},
      {"above", 5, 10, 8, 20, 8, 1, Cells().row(4, 10, 11, 0xB0, 0x70)},
      {"left", 5, 10, 8, 20, 4, 0, Cells().column(5, 9, 4, 0xB1, 0x70)},
      {"right, two wide", 5, 10, 8, 20, 6, 1, Cells().column(5, 21, 4, 0xB1, 0x70)},
      {"upper left, two wide", 5, 10, 8, 20, 7, 2,
       Cells().column(4, 8, 4, 0xB1, 0x70).column(4, 9, 4, 0xB1, 0x70).row(4, 10, 9, 0xB0, 0x70)},
      {"upper right", 5, 10, 8, 20, 9, 0, Cells().row(4, 11, 10, 0xB0, 0x70).column(4, 21, 4, 0xB1, 0x70)},
      {"corners reversed", 8, 20, 5, 10, 1, 0,
       Cells().column(6, 9, 4, 0xB1, 0x70).row(9, 10, 10, 0xB0, 0x70)},
      {"bottom given as 100", 20, 10, 100, 20, 2, 0, Cells()},
      {"beyond every edge, two wide", -5, -5, 300, 300, 9, 1, Cells()},
      {"lower right corner of the screen", 22, 77, 24, 79, 3, 1, Cells()},
      {"upper left at the left edge", 3, 0, 6, 4, 7, 1, Cells().row(2, 0, 3, 0xB0, 0x70)},
      {"position 0", 5, 10, 8, 20, 0, 0, Cells()},
      {"position 5", 5, 10, 8, 20, 5, 1, Cells()},
      {"position 10", 5, 10, 8, 20, 10, 0, Cells()},
      {"position -1", 5, 10, 8, 20, -1, 0, Cells()},
  };
  for (const Case& c : cases) {
    support::Session s;
    set_style(s.lib(), c.position, 0x70, 0xB0, 0xB1, c.double_width);
    ScreenDiff screen(s);
    screen.paint();
    extlib::shadow_draw(s.lib(), c.top, c.left, c.bottom, c.right);
    EXPECT_EQ(screen.changes(), c.expect.sorted()) << c.name;
  }
}

// Characters and attribute: FFh keeps what the screen shows, the two characters independently; an attribute
// above 255 with horizontal character 0 turns both parts into spaces for that drawing only.
TEST(ShadowDraw, CharacterAndAttributeRules) {
  struct Case {
    const char* name;
    uint16_t attribute;
    uint8_t horizontal, vertical;
    Cells expect;
  };
  const Case cases[] = {
      {"row kept, column B1h", 0x0008, 0xFF, 0xB1,
       Cells().column(6, 9, 4, 0xB1, 0x08).kept_row(9, 10, 10, 0x08)},
      {"row B0h, column kept", 0x001E, 0xB0, 0xFF,
       Cells().kept_column(6, 9, 4, 0x1E).row(9, 10, 10, 0xB0, 0x1E)},
      {"256 with horizontal 0", 0x0100, 0x00, 0xB1,
       Cells().column(6, 9, 4, 0x20, 0x00).row(9, 10, 10, 0x20, 0x00)},
      {"negative with horizontal 0", 0xFFF1, 0x00, 0xFF,
       Cells().column(6, 9, 4, 0x20, 0xF1).row(9, 10, 10, 0x20, 0xF1)},
      {"255 with horizontal 0", 0x00FF, 0x00, 0xB1,
       Cells().column(6, 9, 4, 0xB1, 0xFF).row(9, 10, 10, 0x00, 0xFF)},
      {"170h with B0h", 0x0170, 0xB0, 0xB1, Cells().column(6, 9, 4, 0xB1, 0x70).row(9, 10, 10, 0xB0, 0x70)},
  };
  for (const Case& c : cases) {
    support::Session s;
    set_style(s.lib(), 1, c.attribute, c.horizontal, c.vertical, 0);
    ScreenDiff screen(s);
    screen.paint();
    extlib::shadow_draw(s.lib(), 5, 10, 8, 20);
    EXPECT_EQ(screen.changes(), c.expect.sorted()) << c.name;
    EXPECT_EQ(s.lib().shadow.horizontal, c.horizontal) << c.name << ": the record keeps its characters";
    EXPECT_EQ(s.lib().shadow.vertical, c.vertical) << c.name;
  }
}

// Only a switch of exactly 1 draws, and a switch that does not draw does not even probe the adapter.
TEST(ShadowDraw, SwitchOtherThanOneDrawsNothing) {
  for (const int16_t value : std::vector<int16_t>{0, 2, -1}) {
    support::Session s;
    EXPECT_EQ(extlib::shadow_enable(s.lib(), value), 1);
    s.trace();
    extlib::shadow_draw(s.lib(), 5, 10, 8, 20);
    EXPECT_EQ(s.lib().video.initialised, 0) << value;
    EXPECT_TRUE(s.machine().trace().events().empty()) << value;
  }
}

// The shadow of a box on a page other than the first stays on that page.
TEST(ShadowDraw, OnTheActivePage) {
  pc::Profile p;
  p.page = 2;
  support::Session s(p);
  ScreenDiff screen(s);
  screen.paint();
  ASSERT_EQ(s.lib().video.page_offset, 0x2000);
  extlib::shadow_draw(s.lib(), 20, 0, 24, 10);  // lower left: only the column part is off the screen
  EXPECT_EQ(screen.changes(), Cells().sorted());
  set_style(s.lib(), 3, 0x08, 0xFF, 0xFF, 1);
  extlib::shadow_draw(s.lib(), 0, 70, 23, 78);
  EXPECT_EQ(screen.changes(), Cells().kept_column(1, 79, 24, 0x08).kept_row(24, 72, 7, 0x08).sorted());
}

TEST(ShadowEnable, MinusTwoOnlyReads) {
  support::Session s;
  extlib::Library& lib = s.lib();
  EXPECT_EQ(extlib::shadow_enable(lib, -2), 1);
  EXPECT_EQ(lib.shadow.shadow_switch, 1);
  EXPECT_EQ(extlib::shadow_enable(lib, 0), 1);
  EXPECT_EQ(extlib::shadow_enable(lib, -2), 0);
  EXPECT_EQ(extlib::shadow_enable(lib, -7), 0);
  EXPECT_EQ(extlib::shadow_enable(lib, 1), -7);
  EXPECT_EQ(lib.shadow.shadow_switch, 1);
}

// shadow_run_h and shadow_run_v on their own: where they go and what they return.
TEST(ShadowRuns, DirectionsAndReturnedOffsets) {
  support::Session s;
  extlib::Library& lib = s.lib();
  ScreenDiff screen(s);
  screen.paint();
  const uint16_t row3 = lib.video.row_start[3];
  EXPECT_EQ(extlib::shadow_run_h(lib, 3, 0x1EB0, static_cast<uint16_t>(row3 + 2 * 10), false), row3 + 2 * 13);
  EXPECT_EQ(extlib::shadow_run_h(lib, 2, 0x4FFF, static_cast<uint16_t>(row3 + 2 * 30), true), row3 + 2 * 28);
  EXPECT_EQ(extlib::shadow_run_v(lib, 4, 0x2FB1, static_cast<uint16_t>(row3 + 2 * 50)),
            row3 + 2 * 50 + 4 * 160);
  EXPECT_EQ(extlib::shadow_run_h(lib, 0, 0x1EB0, 1234, true), 1234);
  EXPECT_EQ(extlib::shadow_run_v(lib, 0, 0x1EB0, 1234), 1234);
  EXPECT_EQ(screen.changes(),
            Cells().row(3, 10, 3, 0xB0, 0x1E).kept_row(3, 29, 2, 0x4F).column(3, 50, 4, 0xB1, 0x2F).sorted());
}

// The run of a lower-right shadow goes from the right column leftwards; the order shows in the addresses
// written, seen by a watcher on the text memory.
class WriteOrder : public pc::MemoryWatcher {
 public:
  void on_access(uint32_t linear, bool write) override {
    if (write && (linear & 1) == 0) cells.push_back(static_cast<uint16_t>(linear - 0xB8000));
  }
  std::vector<uint16_t> cells;
};

TEST(ShadowDraw, WritingOrderOfTheLowerRightShadow) {
  support::Session s;
  extlib::Library& lib = s.lib();
  set_style(lib, 3, 0x08, 0xB0, 0xB1, 1);
  extlib::video_ensure_init(lib);
  WriteOrder order;
  s.memory().set_watcher(&order, 0xB8000, 0xBFFFF);
  extlib::shadow_draw(lib, 5, 10, 6, 13);
  s.memory().set_watcher(nullptr, 0, 0);
  auto at = [](int r, int c) { return static_cast<uint16_t>(r * 160 + c * 2); };
  // Column R+2 top down, then column R+1, then the row from column R leftwards.
  EXPECT_EQ(order.cells,
            (std::vector<uint16_t>{at(6, 15), at(7, 15), at(6, 14), at(7, 14), at(7, 13), at(7, 12)}));
}

// SHADOWTYPE(position, attribute, characters): a null text restores the initial style whatever the numbers;
// -2 stands for the initial position and attribute; the characters are read up to the terminator and
// never past it.
TEST(Shadowtype, SetsTheStyle) {
  struct Style {
    int16_t position;
    uint16_t attribute;
    uint8_t horizontal, vertical, double_width;
  };
  struct Case {
    const char* name;
    std::vector<rt::Argument> args;
    Style expect;
  };
  const Case cases[] = {
      {"no arguments", {}, {1, 8, 0xFF, 0xFF, 0}},
      {"numbers only", {num(3), num(0x1F)}, {1, 8, 0xFF, 0xFF, 0}},
      {"numbers and a non-text third", {num(3), num(0x1F), num(5)}, {1, 8, 0xFF, 0xFF, 0}},
      {"-2 and -2 with two characters", {num(-2), num(-2), text("\xB0\xB1")}, {1, 8, 0xB0, 0xB1, 0}},
      {"a text and no numbers", {nil(), nil(), text("\xB0\xB1")}, {0, 0, 0xB0, 0xB1, 0}},
      {"third character a space", {num(3), num(0x70), text("\xDB\xDB ")}, {3, 0x70, 0xDB, 0xDB, 0x20}},
      {"further characters not looked at", {num(9), num(7), text("ab\x01zz")}, {9, 7, 'a', 'b', 1}},
      {"negative values other than -2 kept", {num(-3), num(-1), text("xy")}, {-3, 0xFFFF, 'x', 'y', 0}},
      {"one character", {num(2), num(0x0F), text("\xB2")}, {2, 0x0F, 0xB2, 0, 0}},
      {"empty text", {num(2), num(0x0F), text("")}, {2, 0x0F, 0, 0, 0}},
      {"numeric text is not a number", {text("4"), text("5"), text("ab")}, {0, 0, 'a', 'b', 0}},
  };
  for (const Case& c : cases) {
    support::Session s;
    extlib::Library& lib = s.lib();
    set_style(lib, 6, 0x1234, 1, 2, 3);  // something else first
    const rt::Value result = s.call(&extlib::SHADOWTYPE, c.args, "SHADOWTYPE");
    EXPECT_TRUE(result.is_nil()) << c.name;
    EXPECT_EQ(lib.shadow.position, c.expect.position) << c.name;
    EXPECT_EQ(lib.shadow.attribute, c.expect.attribute) << c.name;
    EXPECT_EQ(lib.shadow.horizontal, c.expect.horizontal) << c.name;
    EXPECT_EQ(lib.shadow.vertical, c.expect.vertical) << c.name;
    EXPECT_EQ(lib.shadow.double_width, c.expect.double_width) << c.name;
    EXPECT_EQ(lib.shadow.shadow_switch, 1) << c.name;
  }
}

// The same rules through the internal routine, with texts whose terminator is followed by a guard byte.
TEST(ShadowSetStyle, ShortTextsStopAtTheirTerminator) {
  support::Session s;
  extlib::Library& lib = s.lib();
  extlib::shadow_set_style(lib, 4, 0x17, boxtest::put_text(s, "Q"));
  EXPECT_EQ(lib.shadow.horizontal, 'Q');
  EXPECT_EQ(lib.shadow.vertical, 0);
  EXPECT_EQ(lib.shadow.double_width, 0);
  extlib::shadow_set_style(lib, 4, 0x17, boxtest::put_text(s, ""));
  EXPECT_EQ(lib.shadow.horizontal, 0);
  EXPECT_EQ(lib.shadow.vertical, 0);
  EXPECT_EQ(lib.shadow.double_width, 0);
  extlib::shadow_set_style(lib, 4, 0x17, boxtest::put_text(s, "QR"));
  EXPECT_EQ(lib.shadow.double_width, 0);
  extlib::shadow_enable(lib, 0);
  extlib::shadow_set_style(lib, -2, -2, pc::kNullPtr);
  EXPECT_EQ(lib.shadow.shadow_switch, 0) << "the switch is left alone";
}

// A style set once holds for later drawings: a text with no numbers stores position 0, which draws
// nothing until the style changes.
TEST(Shadowtype, StyleLastsUntilChanged) {
  support::Session s;
  s.call(&extlib::SHADOWTYPE, {nil(), nil(), text("\xB0\xB1")}, "SHADOWTYPE");
  ScreenDiff screen(s);
  screen.paint();
  extlib::shadow_draw(s.lib(), 5, 10, 8, 20);
  EXPECT_EQ(screen.changes(), Cells().sorted());
  s.call(&extlib::SHADOWTYPE, {num(2), num(0x19), text("\xB0\xB1")}, "SHADOWTYPE");
  extlib::shadow_draw(s.lib(), 5, 10, 8, 20);
  EXPECT_EQ(screen.changes(), Cells().row(9, 10, 11, 0xB0, 0x19).sorted());
}

}  // namespace
