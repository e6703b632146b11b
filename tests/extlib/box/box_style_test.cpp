#include <gtest/gtest.h>

#include <string>

#include "extlib/box/box.hpp"
#include "extlib/video/video.hpp"
#include "tests/extlib/box/screen_fixture.hpp"

namespace {

using boxtest::Cells;
using boxtest::ScreenDiff;

constexpr pc::FarPtr kBuffer{0x9100, 0x0000};

// A buffer of 200 bytes of 77h, so that what a getter leaves behind its terminator shows.
pc::FarPtr fresh_buffer(support::Session& s) {
  s.memory().store(kBuffer, std::string(200, '\x77'));
  return kBuffer;
}

TEST(BoxFrame, SetReplacesAsManyAsTheTextHas) {
  struct Case {
    const char* name;
    std::string text;
    std::string frame;  // the nine bytes afterwards
  };
  const Case cases[] = {
      {"three", "ABC", "ABC\xB3\xD9\xC4\xC0\xB3" + std::string(1, '\0')},
      {"eight", "12345678", "12345678" + std::string(1, '\0')},
      {"nine", "123456789", "123456789"},
      {"more than nine", "123456789ABC", "123456789"},
      {"empty", "", "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3" + std::string(1, '\0')},
  };
  for (const Case& c : cases) {
    support::Session s;
    extlib::box_set_frame(s.lib(), boxtest::put_text(s, c.text));
    EXPECT_EQ(std::string(s.lib().box.frame.begin(), s.lib().box.frame.end()), c.frame) << c.name;
  }
  // A null text changes nothing.
  support::Session s;
  extlib::box_set_frame(s.lib(), pc::kNullPtr);
  EXPECT_EQ(s.lib().box.frame, (std::array<uint8_t, 9>{0xDA, 0xC4, 0xBF, 0xB3, 0xD9, 0xC4, 0xC0, 0xB3, 0}));
}

// The getter gives nine bytes and a terminator; with fill 0 it reads as the eight frame characters. A fill
// set through box_set_frame shows there until the next box sets the fill anew.
TEST(BoxFrame, GetShowsTheFillUntilTheNextBox) {
  support::Session s;
  extlib::Library& lib = s.lib();
  pc::FarPtr buffer = fresh_buffer(s);
  EXPECT_EQ(extlib::box_get_frame(lib, buffer), buffer);
  EXPECT_EQ(s.memory().cstring(buffer), "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3");
  EXPECT_EQ(s.memory().read8(buffer + 9), 0);
  EXPECT_EQ(s.memory().read8(buffer + 10), 0x77);

  extlib::box_set_frame(lib, boxtest::put_text(s, "ABCDEFGHI"));
  extlib::box_get_frame(lib, fresh_buffer(s));
  EXPECT_EQ(s.memory().cstring(buffer), "ABCDEFGHI");
  EXPECT_EQ(s.memory().read8(buffer + 10), 0x77);

  extlib::box_draw(lib, 1, 1, 4, 4, boxtest::put_text(s, "abc"), 7);
  extlib::box_get_frame(lib, fresh_buffer(s));
  EXPECT_EQ(s.memory().cstring(buffer), "abcDEFGH");
}

TEST(BoxTitle, SetAndGet) {
  struct Case {
    const char* name;
    std::string text;
    int16_t position, attribute;
    std::string kept;
    uint8_t attribute_kept;
  };
  const Case cases[] = {
      {"short", "Ledger", -1, 0x4E, "Ledger", 0x4E},
      {"negative attribute: the default", "Ledger", 2, -1, "Ledger", 0x07},
      {"attribute's low byte", "Ledger", 0, 0x1F0, "Ledger", 0xF0},
      {"130 kept", std::string(130, 'T'), 1, 7, std::string(130, 'T'), 0x07},
      {"140 gives 130", std::string(130, 'T') + "0123456789", 1, 7, std::string(130, 'T'), 0x07},
      {"empty removes it", "", 1, 7, "", 0x07},
  };
  for (const Case& c : cases) {
    support::Session s;
    extlib::Library& lib = s.lib();
    extlib::box_set_title(lib, boxtest::put_text(s, "an earlier, longer title"), 5, 0x11);
    extlib::box_set_title(lib, boxtest::put_text(s, c.text), c.position, c.attribute);
    EXPECT_EQ(lib.box.title_length, c.kept.size()) << c.name;
    EXPECT_EQ(lib.box.title_position, c.position) << c.name;
    EXPECT_EQ(lib.box.title_attribute, c.attribute_kept) << c.name;
    const pc::FarPtr buffer = fresh_buffer(s);
    EXPECT_EQ(extlib::box_get_title(lib, buffer), buffer);
    EXPECT_EQ(s.memory().cstring(buffer), c.kept) << c.name;
    EXPECT_EQ(s.memory().read8(buffer + static_cast<uint16_t>(c.kept.size() + 1)), 0x77) << c.name;
  }
}

TEST(BoxTitle, NullTextRemovesIt) {
  support::Session s;
  extlib::Library& lib = s.lib();
  extlib::box_set_title(lib, boxtest::put_text(s, "Payroll"), 1, 7);
  extlib::box_set_title(lib, pc::kNullPtr, -1, 0x30);
  EXPECT_EQ(lib.box.title_length, 0);
  EXPECT_EQ(lib.box.title_position, -1);
  EXPECT_EQ(lib.box.title_attribute, 0x30);
}

// The two cell writers on their own: they write count cells from the position and return the position
// behind them; count 0 writes nothing; the title writer writes no more than the title has.
TEST(BoxCells, WritersReturnThePositionBehind) {
  support::Session s;
  extlib::Library& lib = s.lib();
  extlib::box_set_title(lib, boxtest::put_text(s, "TITLE"), 1, 0x2F);
  ScreenDiff screen(s);
  screen.paint();
  const uint16_t row2 = lib.video.row_start[2];
  EXPECT_EQ(extlib::video_fill_cells(lib, 5, 0xB2, 0x1E, static_cast<uint16_t>(row2 + 2 * 3)), row2 + 2 * 8);
  EXPECT_EQ(extlib::video_fill_cells(lib, 0, 0xB2, 0x1E, 999), 999);
  EXPECT_EQ(extlib::video_write_title(lib, 3, static_cast<uint16_t>(row2 + 2 * 20)), row2 + 2 * 23);
  EXPECT_EQ(extlib::video_write_title(lib, 0, 777), 777);
  EXPECT_EQ(extlib::video_write_title(lib, 200, static_cast<uint16_t>(row2 + 2 * 40)), row2 + 2 * 45);
  EXPECT_EQ(screen.changes(), Cells()
                                  .row(2, 3, 5, 0xB2, 0x1E)
                                  .cell(2, 20, 'T', 0x2F)
                                  .cell(2, 21, 'I', 0x2F)
                                  .cell(2, 22, 'T', 0x2F)
                                  .cell(2, 40, 'T', 0x2F)
                                  .cell(2, 41, 'I', 0x2F)
                                  .cell(2, 42, 'T', 0x2F)
                                  .cell(2, 43, 'L', 0x2F)
                                  .cell(2, 44, 'E', 0x2F)
                                  .sorted());
}

// Positions stay in the video segment: a run that reaches its end goes on at offset 0.
TEST(BoxCells, RunsWrapInsideTheSegment) {
  support::Session s;
  extlib::Library& lib = s.lib();
  extlib::video_ensure_init(lib);
  EXPECT_EQ(extlib::video_fill_cells(lib, 3, 'W', 0x3C, 0xFFFC), 0x0002);
  EXPECT_EQ(s.memory().read16({0xB800, 0xFFFC}), 0x3C57);
  EXPECT_EQ(s.memory().read16({0xB800, 0xFFFE}), 0x3C57);
  EXPECT_EQ(s.memory().read16({0xB800, 0x0000}), 0x3C57);
  EXPECT_EQ(s.memory().read16({0xB800, 0x0002}), 0x0720);
}

}  // namespace
