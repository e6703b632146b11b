#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "extlib/box/box.hpp"
#include "extlib/box/shadow.hpp"
#include "extlib/video/video.hpp"
#include "tests/extlib/box/screen_fixture.hpp"

namespace {

using boxtest::Cells;
using boxtest::ScreenDiff;
using support::nil;
using support::num;
using support::text;

// The frame characters, in the order BoxStyle keeps them.
struct Frame {
  uint8_t tl = 0xDA, t = 0xC4, tr = 0xBF, r = 0xB3, br = 0xD9, b = 0xC4, bl = 0xC0, l = 0xB3;
};

// The cells of a box at least two rows high and two columns wide; fill 0 leaves the interior alone.
Cells framed(int top, int left, int bottom, int right, uint8_t attribute, uint8_t fill = ' ', Frame f = {}) {
  Cells c;
  const int inner = right - left - 1;
  c.cell(top, left, f.tl, attribute)
      .row(top, left + 1, inner, f.t, attribute)
      .cell(top, right, f.tr, attribute);
  for (int r = top + 1; r < bottom; ++r) {
    c.cell(r, left, f.l, attribute).cell(r, right, f.r, attribute);
    if (fill != 0) c.row(r, left + 1, inner, fill, attribute);
  }
  c.cell(bottom, left, f.bl, attribute)
      .row(bottom, left + 1, inner, f.b, attribute)
      .cell(bottom, right, f.br, attribute);
  return c;
}

rt::Value call_box(support::Session& s, std::vector<rt::Argument> args) {
  return s.call(&extlib::BOX, std::move(args), "BOX");
}

// A session whose boxes cast no shadow, for the tests of the box's own cells.
struct Unshadowed {
  Unshadowed() { extlib::shadow_enable(s.lib(), 0); }
  support::Session s;
};

TEST(BoxStyle, InitialValues) {
  support::Session s;
  const extlib::BoxStyle& b = s.lib().box;
  EXPECT_EQ(b.frame, (std::array<uint8_t, 9>{0xDA, 0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3, 0x00}));
  EXPECT_EQ(b.title_length, 0);
  EXPECT_EQ(b.title_position, 1);
  EXPECT_EQ(b.title_attribute, 7);
}

// The small shapes write exactly the cells of their rows and columns, none twice.
TEST(BoxDraw, SmallShapes) {
  struct Case {
    const char* name;
    int16_t top, left, bottom, right;
    Cells expect;
  };
  const uint8_t a = 0x1F;
  const Case cases[] = {
      {"one cell", 5, 5, 5, 5, Cells().cell(5, 5, 0xDA, a)},
      {"one row", 5, 10, 5, 14, Cells().cell(5, 10, 0xDA, a).row(5, 11, 3, 0xC4, a).cell(5, 14, 0xBF, a)},
      {"one column", 5, 10, 8, 10,
       Cells().cell(5, 10, 0xDA, a).column(6, 10, 2, 0xB3, a).cell(8, 10, 0xC0, a)},
      {"two columns", 5, 10, 8, 11,
       Cells()
           .cell(5, 10, 0xDA, a)
           .cell(5, 11, 0xBF, a)
           .column(6, 10, 2, 0xB3, a)
           .column(6, 11, 2, 0xB3, a)
           .cell(8, 10, 0xC0, a)
           .cell(8, 11, 0xD9, a)},
      {"two rows", 5, 10, 6, 14,
       Cells()
           .cell(5, 10, 0xDA, a)
           .row(5, 11, 3, 0xC4, a)
           .cell(5, 14, 0xBF, a)
           .cell(6, 10, 0xC0, a)
           .row(6, 11, 3, 0xC4, a)
           .cell(6, 14, 0xD9, a)},
      {"two rows, two columns", 5, 10, 6, 11,
       Cells().cell(5, 10, 0xDA, a).cell(5, 11, 0xBF, a).cell(6, 10, 0xC0, a).cell(6, 11, 0xD9, a)},
      {"three by three", 5, 10, 7, 12,
       Cells()
           .cell(5, 10, 0xDA, a)
           .cell(5, 11, 0xC4, a)
           .cell(5, 12, 0xBF, a)
           .cell(6, 10, 0xB3, a)
           .cell(6, 11, ' ', a)
           .cell(6, 12, 0xB3, a)
           .cell(7, 10, 0xC0, a)
           .cell(7, 11, 0xC4, a)
           .cell(7, 12, 0xD9, a)},
      {"one cell in the lower right corner", 30, 90, 30, 90, Cells().cell(24, 79, 0xDA, a)},
  };
  for (const Case& c : cases) {
    Unshadowed u;
    ScreenDiff screen(u.s);
    screen.paint();
    extlib::box_draw(u.s.lib(), c.top, c.left, c.bottom, c.right, pc::kNullPtr, a);
    EXPECT_EQ(screen.changes(), c.expect.sorted()) << c.name;
  }
}

TEST(BoxDraw, CornersInAnyOrderAndBeyondTheScreen) {
  struct Case {
    const char* name;
    int16_t top, left, bottom, right;
    Cells expect;
  };
  const Case cases[] = {
      {"in order", 5, 10, 20, 70, framed(5, 10, 20, 70, 0x1F)},
      {"reversed", 20, 70, 5, 10, framed(5, 10, 20, 70, 0x1F)},
      {"top and bottom reversed", 20, 10, 5, 70, framed(5, 10, 20, 70, 0x1F)},
      {"beyond the screen", -3, -3, 99, 200, framed(0, 0, 24, 79, 0x1F)},
      {"extremes reversed", 32767, 32767, -32768, -32768, framed(0, 0, 24, 79, 0x1F)},
  };
  for (const Case& c : cases) {
    Unshadowed u;
    ScreenDiff screen(u.s);
    screen.paint();
    extlib::box_draw(u.s.lib(), c.top, c.left, c.bottom, c.right, pc::kNullPtr, 0x1F);
    EXPECT_EQ(screen.changes(), c.expect.sorted()) << c.name;
  }
}

// A screen-wide box on every geometry: rows that follow each other in memory, 40 columns, 50 and 60 rows,
// and a page other than the first, where nothing outside the page may change.
TEST(BoxDraw, WholeScreenOnEachGeometry) {
  struct Case {
    const char* name;
    std::optional<uint8_t> mode;
    uint16_t rows;
    uint8_t page;
    int last_row, last_column;
  };
  const Case cases[] = {
      {"80 x 25", std::nullopt, 25, 0, 24, 79}, {"40 x 25", 0x01, 25, 0, 24, 39},
      {"80 x 50", std::nullopt, 50, 0, 49, 79}, {"80 x 60", std::nullopt, 60, 0, 59, 79},
      {"page 1", std::nullopt, 25, 1, 24, 79},  {"40 x 25, page 7", 0x01, 25, 7, 24, 39},
  };
  for (const Case& c : cases) {
    pc::Profile p;
    p.video_mode = c.mode;
    p.rows = c.rows;
    p.page = c.page;
    support::Session s(p);
    extlib::shadow_enable(s.lib(), 0);
    ScreenDiff screen(s);
    screen.paint();
    extlib::box_draw(s.lib(), 0, 0, 255, 255, pc::kNullPtr, 0x4E);
    EXPECT_EQ(screen.changes(), framed(0, 0, c.last_row, c.last_column, 0x4E).sorted()) << c.name;
    // As wide as the screen but only a few rows high: fewer rows to repeat than a block of copies holds.
    for (int16_t bottom = 11; bottom <= 14; ++bottom) {
      screen.paint();
      extlib::box_draw(s.lib(), 10, 0, bottom, 300, pc::kNullPtr, 0x4E);
      EXPECT_EQ(screen.changes(), framed(10, 0, bottom, c.last_column, 0x4E).sorted())
          << c.name << " " << bottom;
    }
    // Narrower than the screen, so the rows are not back to back.
    screen.paint();
    extlib::box_draw(s.lib(), 1, 1, static_cast<int16_t>(c.last_row - 1),
                     static_cast<int16_t>(c.last_column - 1), pc::kNullPtr, 0x4E);
    EXPECT_EQ(screen.changes(), framed(1, 1, c.last_row - 1, c.last_column - 1, 0x4E).sorted()) << c.name;
  }
}

// The first box probes the adapter; the geometry it found holds for later boxes, whatever the BIOS data
// area says afterwards.
TEST(BoxDraw, GeometryOfTheFirstProbeHolds) {
  pc::Profile p;
  p.rows = 50;
  support::Session s(p);
  extlib::shadow_enable(s.lib(), 0);
  EXPECT_EQ(s.lib().video.initialised, 0);
  extlib::box_draw(s.lib(), 0, 0, 0, 0, pc::kNullPtr, 7);
  EXPECT_EQ(s.lib().video.initialised, 1);
  s.memory().write8({0x40, 0x84}, 24);   // the BIOS now says 25 rows
  s.memory().write16({0x40, 0x4A}, 40);  // and 40 columns
  ScreenDiff screen(s);
  screen.paint();
  extlib::box_draw(s.lib(), 0, 0, 255, 255, pc::kNullPtr, 0x4E);
  EXPECT_EQ(screen.changes(), framed(0, 0, 49, 79, 0x4E).sorted());
}

// BOX with four arguments: the frame characters in force, a space fill, attribute 7.
TEST(Box, FourArgumentsUseTheFrameInForce) {
  Unshadowed u;
  ScreenDiff screen(u.s);
  screen.paint();
  EXPECT_TRUE(call_box(u.s, {num(2), num(3), num(6), num(9)}).is_nil());
  EXPECT_EQ(screen.changes(), framed(2, 3, 6, 9, 0x07).sorted());

  call_box(u.s, {num(10), num(10), num(12), num(14), text("#=#|#=#|"), num(0x30)});
  screen.paint();
  call_box(u.s, {num(2), num(3), num(6), num(9)});
  EXPECT_EQ(screen.changes(),
            framed(2, 3, 6, 9, 0x07, ' ', {'#', '=', '#', '|', '#', '=', '#', '|'}).sorted());
}

TEST(Box, FrameTexts) {
  struct Case {
    const char* name;
    rt::Argument frame;
    Cells expect;
  };
  const Frame digits{'1', '2', '3', '4', '5', '6', '7', '8'};
  const Case cases[] = {
      {"eight characters: interior untouched", text("12345678"), framed(4, 4, 7, 9, 0x2E, 0, digits)},
      {"nine characters: the ninth fills", text("123456789"), framed(4, 4, 7, 9, 0x2E, '9', digits)},
      {"beyond nine ignored", text("123456789XYZ"), framed(4, 4, 7, 9, 0x2E, '9', digits)},
      {"three characters", text("ABC"), framed(4, 4, 7, 9, 0x2E, 0, {'A', 'B', 'C'})},
      {"empty: space fill, frame kept", text(""), framed(4, 4, 7, 9, 0x2E)},
      {"NIL: space fill", nil(), framed(4, 4, 7, 9, 0x2E)},
      {"not text: space fill", num(12345678), framed(4, 4, 7, 9, 0x2E)},
  };
  for (const Case& c : cases) {
    Unshadowed u;
    ScreenDiff screen(u.s);
    screen.paint();
    call_box(u.s, {num(4), num(4), num(7), num(9), c.frame, num(0x2E)});
    EXPECT_EQ(screen.changes(), c.expect.sorted()) << c.name;
  }
}

// The characters of a frame text last; the fill does not.
TEST(Box, ShortFrameLastsIntoTheNextBox) {
  Unshadowed u;
  call_box(u.s, {num(4), num(4), num(7), num(9), text("ABC"), num(0x2E)});
  EXPECT_EQ(u.s.lib().box.frame, (std::array<uint8_t, 9>{'A', 'B', 'C', 0xB3, 0xD9, 0xC4, 0xC0, 0xB3, 0}));
  ScreenDiff screen(u.s);
  screen.paint();
  call_box(u.s, {num(10), num(20), num(13), num(30)});
  EXPECT_EQ(screen.changes(), framed(10, 20, 13, 30, 0x07, ' ', {'A', 'B', 'C'}).sorted());

  call_box(u.s, {num(4), num(4), num(7), num(9), text("123456789"), num(0x2E)});
  screen.paint();
  call_box(u.s, {num(10), num(20), num(13), num(30), text("")});
  EXPECT_EQ(screen.changes(),
            framed(10, 20, 13, 30, 0x07, ' ', {'1', '2', '3', '4', '5', '6', '7', '8'}).sorted());
  EXPECT_EQ(u.s.lib().box.frame[8], ' ');
}

TEST(Box, Attributes) {
  struct Case {
    const char* name;
    rt::Argument attribute;
    uint8_t expect;
  };
  const Case cases[] = {
      {"negative: the default", num(-1), 0x07},
      {"-32768: the default", num(-32768), 0x07},
      {"1FFh: its low byte", num(0x1FF), 0xFF},
      {"65535 reads as -1", num(65535), 0x07},
      {"NIL: 0", nil(), 0x00},
      {"not numeric: 0", text("31"), 0x00},
      {"a fraction dropped", num(30.9, 1), 0x1E},
  };
  for (const Case& c : cases) {
    Unshadowed u;
    ScreenDiff screen(u.s);
    screen.paint();
    call_box(u.s, {num(3), num(3), num(5), num(6), nil(), c.attribute});
    EXPECT_EQ(screen.changes(), framed(3, 3, 5, 6, c.expect).sorted()) << c.name;
  }
}

// Corner arguments that are not numbers read as 0.
TEST(Box, CornersThatAreNotNumbers) {
  Unshadowed u;
  ScreenDiff screen(u.s);
  screen.paint();
  call_box(u.s, {text("5"), nil(), num(2), num(3)});
  EXPECT_EQ(screen.changes(), framed(0, 0, 2, 3, 0x07).sorted());
}

// Seven or more arguments store the shadow's position and attribute (0 when absent), nine its characters
// and flag; the switch is forced on for the call only.
TEST(Box, ShadowArguments) {
  struct Case {
    const char* name;
    int16_t switch_before;
    std::vector<rt::Argument> shadow;  // arguments 7 on
    Cells shadow_cells;                // around the box at rows 5-8, columns 10-20
    int16_t position, attribute;
    uint8_t horizontal, vertical, double_width;
  };
  const Case cases[] = {
      {"seven: attribute 0",
       1,
       {num(3)},
       Cells().kept_column(6, 21, 4, 0x00).kept_row(9, 11, 10, 0x00),
       3,
       0,
       0xFF,
       0xFF,
       0},
      {"eight", 1, {num(2), num(0x0C)}, Cells().kept_row(9, 10, 11, 0x0C), 2, 0x0C, 0xFF, 0xFF, 0},
      {"eight with NIL", 1, {nil(), nil()}, Cells(), 0, 0, 0xFF, 0xFF, 0},
      {"nine, two characters",
       1,
       {num(1), num(0x19), text("\xB0\xB1")},
       Cells().column(6, 9, 4, 0xB1, 0x19).row(9, 10, 10, 0xB0, 0x19),
       1,
       0x19,
       0xB0,
       0xB1,
       0},
      {"nine, three characters",
       1,
       {num(1), num(0x19), text("\xB0\xB1+")},
       Cells().column(6, 9, 4, 0xB1, 0x19).column(6, 8, 4, 0xB1, 0x19).row(9, 10, 9, 0xB0, 0x19),
       1,
       0x19,
       0xB0,
       0xB1,
       '+'},
      {"nine, one character",
       1,
       {num(2), num(0x19), text("\xB2")},
       Cells().row(9, 10, 11, 0xB2, 0x19),
       2,
       0x19,
       0xB2,
       0,
       0},
      {"nine, empty text",
       1,
       {num(4), num(0x19), text("")},
       Cells().column(5, 9, 4, 0x00, 0x19),
       4,
       0x19,
       0,
       0,
       0},
      {"nine, not text",
       1,
       {num(4), num(0x119), num(7)},
       Cells().column(5, 9, 4, ' ', 0x19),
       4,
       0x119,
       0,
       0,
       0},
      {"switch off, seven",
       0,
       {num(6), num(0x70)},
       Cells().kept_column(5, 21, 4, 0x70),
       6,
       0x70,
       0xFF,
       0xFF,
       0},
      {"switch 2, seven", 2, {num(8), num(0x70)}, Cells().kept_row(4, 10, 11, 0x70), 8, 0x70, 0xFF, 0xFF, 0},
  };
  for (const Case& c : cases) {
    support::Session s;
    extlib::shadow_enable(s.lib(), c.switch_before);
    ScreenDiff screen(s);
    screen.paint();
    std::vector<rt::Argument> args{num(5), num(10), num(8), num(20), text("+-+|+-+|"), num(0x1F)};
    args.insert(args.end(), c.shadow.begin(), c.shadow.end());
    call_box(s, args);
    Cells expect = framed(5, 10, 8, 20, 0x1F, 0, {'+', '-', '+', '|', '+', '-', '+', '|'});
    for (const boxtest::Cell& cell : c.shadow_cells.sorted())
      expect.cell(cell.row, cell.column, cell.character, cell.attribute);
    EXPECT_EQ(screen.changes(), expect.sorted()) << c.name;
    const extlib::ShadowStyle& st = s.lib().shadow;
    EXPECT_EQ(st.position, c.position) << c.name;
    EXPECT_EQ(st.attribute, static_cast<uint16_t>(c.attribute)) << c.name;
    EXPECT_EQ(st.horizontal, c.horizontal) << c.name;
    EXPECT_EQ(st.vertical, c.vertical) << c.name;
    EXPECT_EQ(st.double_width, c.double_width) << c.name;
    EXPECT_EQ(st.shadow_switch, c.switch_before) << c.name << ": the switch goes back";
  }
}

// Without shadow arguments the switch decides: off, no shadow; 2, the box asks but the drawer declines.
TEST(Box, SwitchWithoutShadowArguments) {
  for (const int16_t value : std::vector<int16_t>{0, 2}) {
    support::Session s;
    extlib::shadow_enable(s.lib(), value);
    ScreenDiff screen(s);
    screen.paint();
    call_box(s, {num(5), num(10), num(8), num(20), nil(), num(0x1F)});
    EXPECT_EQ(screen.changes(), framed(5, 10, 8, 20, 0x1F).sorted()) << value;
    EXPECT_EQ(s.lib().shadow.shadow_switch, value);
  }
}

// With the initial style a box casts its shadow below and to the left, drawn after the box from the
// clamped corners.
TEST(Box, InitialShadow) {
  support::Session s;
  ScreenDiff screen(s);
  screen.paint();
  call_box(s, {num(5), num(10), num(8), num(20)});
  EXPECT_EQ(screen.changes(),
            framed(5, 10, 8, 20, 0x07).kept_column(6, 9, 4, 0x08).kept_row(9, 10, 10, 0x08).sorted());
  screen.paint();
  call_box(s, {num(-4), num(-9), num(3), num(2)});
  EXPECT_EQ(screen.changes(), framed(0, 0, 3, 2, 0x07).kept_row(4, 0, 2, 0x08).sorted());
}

// Titles: the top edge for positions 0 and up, the bottom edge for 0 and down, centred for 1 and -1; the
// layout fills exactly the inner width.
TEST(BoxTitle, Layouts) {
  constexpr uint8_t a = 0x1F, t = 0x4E;
  const auto title = [](Cells& c, int r, int col, const std::string& chars) -> Cells& {
    for (size_t i = 0; i < chars.size(); ++i)
      c.cell(r, col + static_cast<int>(i), static_cast<uint8_t>(chars[i]), t);
    return c;
  };
  struct Case {
    const char* name;
    std::string title;
    int16_t position;
    int16_t right;  // the box spans rows 5 to 8 and columns 10 to right
    Cells edges;    // the cells between the corners of the top and bottom rows
  };
  std::vector<Case> cases;
  {
    Cells c;
    c.row(5, 11, 3, '=', a).row(5, 17, 4, '=', a).row(8, 11, 10, '_', a);
    cases.push_back({"centred on top", "ABC", 1, 21, title(c, 5, 14, "ABC")});
  }
  for (const int16_t position : std::vector<int16_t>{2, 300}) {
    Cells c;
    c.row(5, 14, 7, '=', a).row(8, 11, 10, '_', a);
    cases.push_back({"left on top", "ABC", position, 21, title(c, 5, 11, "ABC")});
  }
  {
    Cells c;
    c.row(5, 14, 7, '=', a).row(8, 14, 7, '_', a);
    title(c, 5, 11, "ABC");
    cases.push_back({"left on both", "ABC", 0, 21, title(c, 8, 11, "ABC")});
  }
  {
    Cells c;
    c.row(5, 11, 10, '=', a).row(8, 11, 3, '_', a).row(8, 17, 4, '_', a);
    cases.push_back({"centred on the bottom", "ABC", -1, 21, title(c, 8, 14, "ABC")});
  }
  for (const int16_t position : std::vector<int16_t>{-2, -32768}) {
    Cells c;
    c.row(5, 11, 10, '=', a).row(8, 14, 7, '_', a);
    cases.push_back({"left on the bottom", "ABC", position, 21, title(c, 8, 11, "ABC")});
  }
  {
    Cells c;
    c.row(5, 11, 3, '=', a).row(5, 18, 3, '=', a).row(8, 11, 10, '_', a);
    cases.push_back({"centred, even remainder", "ABCD", 1, 21, title(c, 5, 14, "ABCD")});
  }
  {
    Cells c;
    c.row(8, 11, 10, '_', a);
    cases.push_back({"longer than the edge", "ABCDEFGHIJKL", 1, 21, title(c, 5, 11, "ABCDEFGHIJ")});
  }
  {
    Cells c;
    title(c, 5, 11, "ABCDEFGHIJ");
    cases.push_back({"longer than the edge, both", "ABCDEFGHIJKL", 0, 21, title(c, 8, 11, "ABCDEFGHIJ")});
  }
  {
    Cells c;
    c.row(5, 11, 10, '=', a);
    cases.push_back({"as long as the edge", "ABCDEFGHIJ", -1, 21, title(c, 8, 11, "ABCDEFGHIJ")});
  }
  {
    Cells c;
    title(c, 5, 11, "A");
    cases.push_back({"one inner cell", "ABC", 0, 12, title(c, 8, 11, "A")});
  }
  {
    Cells c;
    c.row(5, 11, 1, '=', a).row(5, 13, 1, '=', a).row(8, 11, 3, '_', a);
    cases.push_back({"centred, one left over", "Z", 1, 14, title(c, 5, 12, "Z")});
  }
  cases.push_back({"two columns: no title", "ABC", 0, 11, Cells()});
  cases.push_back({"no title", "", 0, 14, Cells().row(5, 11, 3, '=', a).row(8, 11, 3, '_', a)});

  for (Case& c : cases) {
    Unshadowed u;
    extlib::Library& lib = u.s.lib();
    extlib::box_set_frame(lib, boxtest::put_text(u.s, "\xDA=\xBF\xB3\xD9_\xC0\xB3"));
    extlib::box_set_title(lib, boxtest::put_text(u.s, c.title), c.position, t);
    ScreenDiff screen(u.s);
    screen.paint();
    extlib::box_draw(lib, 5, 10, 8, c.right, pc::kNullPtr, a);
    Cells& expect = c.edges;
    expect.cell(5, 10, 0xDA, a).cell(5, c.right, 0xBF, a).cell(8, 10, 0xC0, a).cell(8, c.right, 0xD9, a);
    for (int r = 6; r <= 7; ++r)
      expect.cell(r, 10, 0xB3, a).cell(r, c.right, 0xB3, a).row(r, 11, c.right - 11, ' ', a);
    EXPECT_EQ(screen.changes(), expect.sorted()) << c.name;
  }
}

// A title on a box of one row: only the top edge is there to carry it.
TEST(BoxTitle, OneRowBoxCarriesItOnTop) {
  Unshadowed u;
  extlib::Library& lib = u.s.lib();
  extlib::box_set_title(lib, boxtest::put_text(u.s, "OK"), 0, -1);
  EXPECT_EQ(lib.box.title_attribute, 0x07);
  ScreenDiff screen(u.s);
  screen.paint();
  extlib::box_draw(lib, 3, 3, 3, 8, pc::kNullPtr, 0x30);
  EXPECT_EQ(screen.changes(), Cells()
                                  .cell(3, 3, 0xDA, 0x30)
                                  .cell(3, 4, 'O', 0x07)
                                  .cell(3, 5, 'K', 0x07)
                                  .row(3, 6, 2, 0xC4, 0x30)
                                  .cell(3, 8, 0xBF, 0x30)
                                  .sorted());
}

// The box is written in one pass: top row first, each row from left to right, no cell twice, and the
// interior left alone without a fill.
class WriteOrder : public pc::MemoryWatcher {
 public:
  void on_access(uint32_t linear, bool write) override {
    if (write && (linear & 1) == 0) cells.push_back(static_cast<uint16_t>(linear - 0xB8000));
  }
  std::vector<uint16_t> cells;
};

TEST(BoxDraw, CellsGoOutInOrderOnce) {
  struct Case {
    const char* name;
    int16_t top, left, bottom, right;
    const char* frame;
    size_t cells;
  };
  const Case cases[] = {
      {"filled", 2, 5, 9, 30, nullptr, 8 * 26},
      {"screen-wide", 0, 0, 24, 79, nullptr, 25 * 80},
      {"no fill", 2, 5, 9, 30, "12345678", 2 * 26 + 6 * 2},
  };
  for (const Case& c : cases) {
    Unshadowed u;
    extlib::Library& lib = u.s.lib();
    extlib::video_ensure_init(lib);
    const pc::FarPtr frame = c.frame != nullptr ? boxtest::put_text(u.s, c.frame) : pc::kNullPtr;
    WriteOrder order;
    u.s.memory().set_watcher(&order, 0xB8000, 0xBFFFF);
    extlib::box_draw(lib, c.top, c.left, c.bottom, c.right, frame, 0x1F);
    u.s.memory().set_watcher(nullptr, 0, 0);
    EXPECT_EQ(order.cells.size(), c.cells) << c.name;
    EXPECT_TRUE(std::is_sorted(order.cells.begin(), order.cells.end())) << c.name;
    EXPECT_EQ(std::adjacent_find(order.cells.begin(), order.cells.end()), order.cells.end()) << c.name;
  }
}

}  // namespace
