#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "extlib/video/video.hpp"
#include "tests/support/session.hpp"

namespace {

struct Geometry {
  int16_t adapter_class;
  int16_t display_code;
  uint16_t segment;
  uint16_t rows, last_row, columns, last_column, bytes_per_row;
  uint16_t char_height;
  uint16_t mouse_pixels;
  uint16_t page_offset;
};

struct Machine {
  const char* name = "";
  pc::Adapter adapter = pc::Adapter::kVga;
  std::optional<uint8_t> mode = std::nullopt;
  uint16_t rows = 25;
  uint8_t page = 0;
  std::optional<bool> equipment_mono = std::nullopt;
  std::optional<uint8_t> display_code = std::nullopt;
};

// The geometry that the probe records on each modelled machine.
TEST(VideoInit, GeometryOfEachMachine) {
  struct Case {
    Machine machine;
    Geometry expect;
  };
  const Case cases[] = {
      {{.name = "vga colour 80x25", .adapter = pc::Adapter::kVga},
       {3, 8, 0xB800, 25, 24, 80, 79, 160, 16, 8, 0x0000}},
      {{.name = "vga 40 columns", .adapter = pc::Adapter::kVga, .mode = 0x01},
       {3, 8, 0xB800, 25, 24, 40, 39, 80, 16, 16, 0x0000}},
      {{.name = "vga 50 rows", .adapter = pc::Adapter::kVga, .rows = 50},
       {3, 8, 0xB800, 50, 49, 80, 79, 160, 8, 8, 0x0000}},
      {{.name = "vga page 1", .adapter = pc::Adapter::kVga, .page = 1},
       {3, 8, 0xB800, 25, 24, 80, 79, 160, 16, 8, 0x1000}},
      // Display code 05h names an EGA on a monochrome display, which the class table does not know.
      {{.name = "ega with a monochrome display",
        .adapter = pc::Adapter::kVga,
        .mode = 0x07,
        .rows = 43,
        .equipment_mono = true,
        .display_code = 0x05},
       {-1, -1, 0xB000, 43, 42, 80, 79, 160, 9, 8, 0x0000}},
      {{.name = "ega without function 1Ah", .adapter = pc::Adapter::kEga},
       {2, 4, 0xB800, 25, 24, 80, 79, 160, 14, 8, 0x0000}},
      {{.name = "ega in mode 7", .adapter = pc::Adapter::kEga, .mode = 0x07, .equipment_mono = true},
       {2, 5, 0xB000, 25, 24, 80, 79, 160, 14, 8, 0x0000}},
      {{.name = "ega in 40 columns", .adapter = pc::Adapter::kEga, .mode = 0x00},
       {2, 4, 0xB800, 25, 24, 40, 39, 80, 14, 16, 0x0000}},
      {{.name = "mda: mode 7, neither function", .adapter = pc::Adapter::kMda},
       {0, 1, 0xB000, 25, 24, 80, 79, 160, 14, 8, 0x0000}},
      {{.name = "cga 80 columns", .adapter = pc::Adapter::kCga},
       {1, 2, 0xB800, 25, 24, 80, 79, 160, 8, 8, 0x0000}},
      // Classes 0 and 1 keep 8 mouse pixels a column whatever the columns.
      {{.name = "cga 40 columns", .adapter = pc::Adapter::kCga, .mode = 0x01},
       {1, 2, 0xB800, 25, 24, 40, 39, 80, 8, 8, 0x0000}},
      {{.name = "cga page 2 of 40 columns", .adapter = pc::Adapter::kCga, .mode = 0x00, .page = 2},
       {1, 2, 0xB800, 25, 24, 40, 39, 80, 8, 8, 0x1000}},
      {{.name = "mcga", .adapter = pc::Adapter::kMcga}, {4, 12, 0xB800, 25, 24, 80, 79, 160, 16, 8, 0x0000}},
      {{.name = "pga", .adapter = pc::Adapter::kPga}, {5, 6, 0xB800, 25, 24, 80, 79, 160, 8, 8, 0x0000}},
      // Nothing answers: measured from the data area like an EGA.
      {{.name = "no adapter, 30 rows", .adapter = pc::Adapter::kNone, .rows = 30},
       {-1, -1, 0xB800, 30, 29, 80, 79, 160, 13, 8, 0x0000}},
      {{.name = "no adapter, 40 columns", .adapter = pc::Adapter::kNone, .mode = 0x01},
       {-1, -1, 0xB800, 25, 24, 40, 39, 80, 16, 16, 0x0000}},
      // The segment follows the equipment word alone.
      {{.name = "vga mode 3, monochrome equipment word",
        .adapter = pc::Adapter::kVga,
        .equipment_mono = true},
       {3, 8, 0xB000, 25, 24, 80, 79, 160, 16, 8, 0x0000}},
      {{.name = "mda, colour equipment word", .adapter = pc::Adapter::kMda, .equipment_mono = false},
       {0, 1, 0xB800, 25, 24, 80, 79, 160, 14, 8, 0x0000}},
      {{.name = "vga mode 7, colour equipment word",
        .adapter = pc::Adapter::kVga,
        .mode = 0x07,
        .equipment_mono = false},
       {3, 7, 0xB800, 25, 24, 80, 79, 160, 16, 8, 0x0000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine.name);
    pc::Profile p;
    p.adapter = c.machine.adapter;
    p.video_mode = c.machine.mode;
    p.rows = c.machine.rows;
    p.page = c.machine.page;
    p.equipment_mono = c.machine.equipment_mono;
    p.display_code = c.machine.display_code;
    support::Session s(p);
    extlib::video_init(s.lib());
    const extlib::VideoState& v = s.lib().video;
    const Geometry& e = c.expect;
    EXPECT_EQ(v.adapter_class, e.adapter_class);
    EXPECT_EQ(v.display_code, e.display_code);
    EXPECT_EQ(v.video_segment, e.segment);
    EXPECT_EQ(v.rows, e.rows);
    EXPECT_EQ(v.last_row, e.last_row);
    EXPECT_EQ(v.columns, e.columns);
    EXPECT_EQ(v.last_column, e.last_column);
    EXPECT_EQ(v.bytes_per_row, e.bytes_per_row);
    EXPECT_EQ(v.char_height, e.char_height);
    EXPECT_EQ(v.mouse_pixels_per_column, e.mouse_pixels);
    EXPECT_EQ(v.page_offset, e.page_offset);
    EXPECT_EQ(v.row_start[0], e.page_offset);
    EXPECT_EQ(v.row_start[1], static_cast<uint16_t>(e.page_offset + e.bytes_per_row));
    EXPECT_EQ(v.row_start[2], static_cast<uint16_t>(e.page_offset + 2 * e.bytes_per_row));
    EXPECT_EQ(v.window_top, 0);
    EXPECT_EQ(v.window_left, 0);
    EXPECT_EQ(v.window_bottom, e.last_row);
    EXPECT_EQ(v.window_right, e.last_column);
    EXPECT_EQ(v.initialised, 1);
  }
}

// Every derived field of a VGA in 80 x 25 on page 1, and the fields no operation writes.
TEST(VideoInit, DerivedFieldsAndUntouchedDefaults) {
  pc::Profile p;
  p.page = 1;
  support::Session s(p);
  extlib::video_init(s.lib());
  const extlib::VideoState& v = s.lib().video;
  EXPECT_EQ(v.video_mode, 0x03);
  EXPECT_EQ(v.active_page, 1);
  EXPECT_EQ(v.cells_per_screen, 2000);
  EXPECT_EQ(v.bytes_per_screen, 4000);
  EXPECT_EQ(v.last_cell_offset, 0x1000 + 4000 - 2);
  EXPECT_EQ(v.row_start[0], 0x1000);
  EXPECT_EQ(v.row_start[1], 0x10A0);
  EXPECT_EQ(v.row_start[24], 0x1000 + 24 * 160);
  EXPECT_EQ(v.row_start[255], 0x1000 + 255 * 160);
  EXPECT_EQ(v.pixel_width, 0);
  EXPECT_EQ(v.pixel_height, 0);
  EXPECT_EQ(v.pixel_height_x40, 0);
  EXPECT_EQ(v.snow, 0);
  EXPECT_EQ(v.default_attribute, 7);
  EXPECT_EQ(v.spare_defaults, (std::array<uint16_t, 3>{0x70, 7, 0x20}));
  EXPECT_EQ(v.spare_words, (std::array<uint16_t, 3>{1, 0, 0}));
  EXPECT_EQ(v.probe_switch, 1);
}

TEST(VideoInit, PixelSizeOfEveryModeRange) {
  struct Case {
    uint8_t mode;
    uint16_t width, height;
  };
  const Case cases[] = {
      {0x00, 0, 0},     {0x03, 0, 0},     {0x04, 320, 200}, {0x06, 320, 200}, {0x07, 0, 0},
      {0x08, 320, 200}, {0x0D, 320, 200}, {0x0E, 640, 200}, {0x0F, 640, 350}, {0x10, 640, 350},
      {0x11, 640, 480}, {0x12, 640, 480}, {0x13, 320, 200}, {0x14, 0, 0},     {0xFF, 0, 0},
  };
  for (const Case& c : cases) {
    const extlib::PixelSize got = extlib::video_pixel_size(c.mode);
    EXPECT_EQ(got.width, c.width) << int(c.mode);
    EXPECT_EQ(got.height, c.height) << int(c.mode);
  }
}

TEST(VideoInit, PixelSizesRecordedForModes12hAnd03h) {
  pc::Profile p;
  p.video_mode = 0x12;
  support::Session s(p);
  extlib::video_init(s.lib());
  EXPECT_EQ(s.lib().video.pixel_width, 640);
  EXPECT_EQ(s.lib().video.pixel_height, 480);
  EXPECT_EQ(s.lib().video.pixel_height_x40, 19200);
}

// Changes that a resident program makes in the data area before the first probe.
TEST(VideoInit, DataAreaEdgeValues) {
  struct Case {
    const char* name;
    std::function<void(pc::Memory&)> poke;
    uint16_t rows, last_row, columns, last_column, mouse_pixels, cells, row1, row2, row255;
  };
  const Case cases[] = {
      // A BIOS that does not keep the rows field reads 0 there.
      {"rows byte 0",
       [](pc::Memory& m) {
         m.write8({0x40, 0x84}, 0);
       },
       25, 24, 80, 79, 8, 2000, 160, 320, static_cast<uint16_t>(255 * 160)},
      // The rows are kept to 8 bits: a byte of 255 gives last row 255 and 0 rows.
      {"rows byte 255",
       [](pc::Memory& m) {
         m.write8({0x40, 0x84}, 255);
       },
       0, 255, 80, 79, 8, 0, 160, 320, static_cast<uint16_t>(255 * 160)},
      // The row starts wrap at 64 KiB: FF00h + 160 = FFA0h, + 160 = 0040h.
      {"page offset FF00h",
       [](pc::Memory& m) {
         m.write16({0x40, 0x4E}, 0xFF00);
       },
       25, 24, 80, 79, 8, 2000, 0xFFA0, 0x0040, static_cast<uint16_t>(0xFF00 + 255 * 160)},
      {"one column",
       [](pc::Memory& m) {
         m.write16({0x40, 0x4A}, 1);
       },
       25, 24, 1, 0, 16, 25, 2, 4, 510},
      {"79 columns",
       [](pc::Memory& m) {
         m.write16({0x40, 0x4A}, 79);
       },
       25, 24, 79, 78, 16, 1975, 158, 316, static_cast<uint16_t>(255 * 158)},
      // Columns 0: the last column wraps to FFFFh, which is not below 79.
      {"zero columns",
       [](pc::Memory& m) {
         m.write16({0x40, 0x4A}, 0);
       },
       25, 24, 0, 0xFFFF, 8, 0, 0, 0, 0},
      // The cells per screen take the columns' low byte: 25 x 2Ch.
      {"300 columns",
       [](pc::Memory& m) {
         m.write16({0x40, 0x4A}, 300);
       },
       25, 24, 300, 299, 8, 1100, 600, 1200, static_cast<uint16_t>(255 * 600)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::Session s;
    c.poke(s.memory());
    extlib::video_init(s.lib());
    const extlib::VideoState& v = s.lib().video;
    EXPECT_EQ(v.rows, c.rows);
    EXPECT_EQ(v.last_row, c.last_row);
    EXPECT_EQ(v.columns, c.columns);
    EXPECT_EQ(v.last_column, c.last_column);
    EXPECT_EQ(v.mouse_pixels_per_column, c.mouse_pixels);
    EXPECT_EQ(v.cells_per_screen, c.cells);
    EXPECT_EQ(v.bytes_per_screen, static_cast<uint16_t>(2 * c.cells));
    EXPECT_EQ(v.row_start[1], c.row1);
    EXPECT_EQ(v.row_start[2], c.row2);
    EXPECT_EQ(v.row_start[255], c.row255);
  }
}

// For classes 0 and 1 the data area's rows and height are not read, and the columns are function 0Fh's AH
// (the low byte of the columns word) rather than the whole word.
TEST(VideoInit, CgaIgnoresTheDataAreaGeometry) {
  pc::Profile p;
  p.adapter = pc::Adapter::kCga;
  support::Session s(p);
  s.memory().write8({0x40, 0x84}, 49);
  s.memory().write16({0x40, 0x4A}, 0x0128);
  s.memory().write16({0x40, 0x85}, 16);
  extlib::video_init(s.lib());
  EXPECT_EQ(s.lib().video.rows, 25);
  EXPECT_EQ(s.lib().video.last_row, 24);
  EXPECT_EQ(s.lib().video.columns, 0x28);
  EXPECT_EQ(s.lib().video.char_height, 8);

  pc::Profile vga;
  support::Session v(vga);
  v.memory().write16({0x40, 0x4A}, 0x0128);
  extlib::video_init(v.lib());
  EXPECT_EQ(v.lib().video.columns, 0x0128);
}

// The probe runs twice in a row (display code, then class), then function 0Fh measures the screen.
TEST(VideoInit, ClassTestRunsTwice) {
  struct Case {
    pc::Adapter adapter;
    size_t calls_1a, calls_12, calls_0f;
  };
  const Case cases[] = {
      {pc::Adapter::kVga, 3, 0, 1},   // class, the code's own 1Ah, class
      {pc::Adapter::kEga, 3, 3, 1},   // each 1Ah unanswered, then 12h
      {pc::Adapter::kMda, 2, 2, 3},   // both class tests end at 0Fh's mode 7
      {pc::Adapter::kNone, 2, 2, 3},  // and go on to the CRT controller
  };
  for (const Case& c : cases) {
    pc::Profile p;
    p.adapter = c.adapter;
    support::Session s(p);
    pc::Trace& t = s.trace();
    extlib::video_init(s.lib());
    EXPECT_EQ(t.count(0x10, 0x1A), c.calls_1a) << pc::adapter_name(c.adapter);
    EXPECT_EQ(t.count(0x10, 0x12), c.calls_12) << pc::adapter_name(c.adapter);
    EXPECT_EQ(t.count(0x10, 0x0F), c.calls_0f) << pc::adapter_name(c.adapter);
    EXPECT_EQ(t.count(0x11), 1u) << pc::adapter_name(c.adapter);
    EXPECT_EQ(t.count(0x10), c.calls_1a + c.calls_12 + c.calls_0f) << pc::adapter_name(c.adapter);
  }
}

// With the probe switch off, step 1 is skipped: class and code keep their values (0: an MDA), and the
// character height is not set.
TEST(VideoInit, ProbeSwitchOffSkipsTheProbe) {
  support::Session s;
  s.lib().video.probe_switch = 0;
  pc::Trace& t = s.trace();
  extlib::video_init(s.lib());
  EXPECT_EQ(t.count(0x10, 0x1A), 0u);
  EXPECT_EQ(s.lib().video.adapter_class, 0);
  EXPECT_EQ(s.lib().video.display_code, 0);
  EXPECT_EQ(s.lib().video.char_height, 0);
  EXPECT_EQ(s.lib().video.rows, 25);
  EXPECT_EQ(s.lib().video.initialised, 1);
}

// The geometry is that of the first probe: a later change of mode, page or rows goes unnoticed, and the
// record's users do not probe again.
TEST(VideoInit, FirstProbeIsKeptAfterAModeChange) {
  support::Session s;
  extlib::video_ensure_init(s.lib());
  pc::Memory& mem = s.memory();
  mem.write8({0x40, 0x49}, 0x01);
  mem.write16({0x40, 0x4A}, 40);
  mem.write16({0x40, 0x4E}, 0x0800);
  mem.write8({0x40, 0x62}, 1);
  mem.write8({0x40, 0x84}, 49);
  pc::Trace& t = s.trace();
  extlib::video_ensure_init(s.lib());
  extlib::video_snow_check(s.lib(), -1);
  extlib::screen_set_cursor(s.lib(), 0, 0);
  EXPECT_EQ(t.count(0x10), 1u);  // the cursor setter's function 02h only
  const extlib::VideoState& v = s.lib().video;
  EXPECT_EQ(v.video_mode, 0x03);
  EXPECT_EQ(v.columns, 80);
  EXPECT_EQ(v.rows, 25);
  EXPECT_EQ(v.active_page, 0);
  EXPECT_EQ(v.row_start[0], 0);
  EXPECT_EQ(v.row_start[1], 160);
  EXPECT_EQ(v.mouse_pixels_per_column, 8);
}

}  // namespace
