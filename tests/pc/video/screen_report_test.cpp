#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.hpp"
#include "tests/support/session.hpp"

namespace {

using support::lines_of;

std::string report(support::Session& s) {
  std::ostringstream out;
  s.pc().report_after_run(out);
  return out.str();
}

pc::Profile screen_profile(pc::ScreenReport kind, pc::Adapter a = pc::Adapter::kVga) {
  pc::Profile p;
  p.adapter = a;
  p.screen = kind;
  return p;
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i)
    out += s;
  return out;
}

// A few cells that show what the report does with code page 437, byte 0 and the attributes.
void put_fixture(pc::Memory& mem, uint16_t seg, uint16_t page_offset) {
  mem.write16({seg, page_offset}, 0x1F41);                                // 'A', bright white on blue
  mem.write16({seg, static_cast<uint16_t>(page_offset + 2)}, 0x07C9);     // double top-left corner
  mem.write16({seg, static_cast<uint16_t>(page_offset + 4)}, 0x7000);     // byte 0, black on grey
  mem.write16({seg, static_cast<uint16_t>(page_offset + 3998)}, 0x4E5A);  // 'Z' at row 24, column 79
}

TEST(ScreenReport, DumpShowsHeaderCharactersAndAttributes) {
  support::Session s(screen_profile(pc::ScreenReport::kDump));
  put_fixture(s.memory(), 0xB800, 0);
  const std::vector<std::string> lines = lines_of(report(s));
  ASSERT_EQ(lines.size(), 52u);
  EXPECT_EQ(lines[0], "screen 25 80 B800 0000");
  EXPECT_EQ(lines[1], "A\u2554 " + std::string(77, ' '));
  EXPECT_EQ(lines[25], std::string(79, ' ') + "Z");
  EXPECT_EQ(lines[26], "attributes");
  EXPECT_EQ(lines[27], "1F0770" + repeat("07", 77));
  EXPECT_EQ(lines[51], repeat("07", 79) + "4E");
}

TEST(ScreenReport, TextShowsTheActivePage) {
  pc::Profile p = screen_profile(pc::ScreenReport::kText);
  p.page = 1;
  support::Session s(p);
  put_fixture(s.memory(), 0xB800, 0x1000);
  s.memory().write16({0xB800, 0}, 0x0758);  // page 0 is not shown
  const std::vector<std::string> lines = lines_of(report(s));
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], "A\u2554 " + std::string(77, ' '));
  EXPECT_EQ(lines[24], std::string(79, ' ') + "Z");
}

TEST(ScreenReport, DumpFollowsTheGeometryOfTheMode) {
  struct Case {
    pc::Adapter adapter;
    std::optional<uint8_t> mode;
    uint16_t rows;
    uint8_t page;
    const char* header;
    size_t shown_rows;
    size_t columns;
  };
  const Case cases[] = {
      {pc::Adapter::kVga, 0x01, 25, 1, "screen 25 40 B800 0800", 25, 40},
      {pc::Adapter::kVga, std::nullopt, 50, 0, "screen 50 80 B800 0000", 50, 80},
      {pc::Adapter::kMda, std::nullopt, 25, 0, "screen 25 80 B000 0000", 25, 80},
      {pc::Adapter::kEga, 0x07, 25, 0, "screen 25 80 B000 0000", 25, 80},
      {pc::Adapter::kCga, std::nullopt, 43, 0, "screen 25 80 B800 0000", 25, 80},  // a CGA shows 25 rows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    pc::Profile p = screen_profile(pc::ScreenReport::kDump, c.adapter);
    p.video_mode = c.mode;
    p.rows = c.rows;
    p.page = c.page;
    support::Session s(p);
    const std::vector<std::string> lines = lines_of(report(s));
    const size_t rows = c.shown_rows;
    ASSERT_EQ(lines.size(), 2 + 2 * rows);
    EXPECT_EQ(lines[0], c.header);
    EXPECT_EQ(lines[1], std::string(c.columns, ' '));
    EXPECT_EQ(lines[rows + 1], "attributes");
    EXPECT_EQ(lines[2 * rows + 1], repeat("07", static_cast<int>(c.columns)));
  }
}

TEST(ScreenReport, AnsiSetsTerminalColoursWhereTheAttributeChanges) {
  support::Session s(screen_profile(pc::ScreenReport::kAnsi));
  put_fixture(s.memory(), 0xB800, 0);
  s.memory().write16({0xB800, 160}, 0x8C21);  // '!' blinking bright red on black
  const std::vector<std::string> lines = lines_of(report(s));
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], "\x1b[0;97;44mA\x1b[0;37;40m\u2554\x1b[0;30;47m \x1b[0;37;40m" + std::string(77, ' ') +
                          "\x1b[0m");
  EXPECT_EQ(lines[1], "\x1b[0;91;40;5m!\x1b[0;37;40m" + std::string(79, ' ') + "\x1b[0m");
  EXPECT_EQ(lines[2], "\x1b[0;37;40m" + std::string(80, ' ') + "\x1b[0m");
}

TEST(ScreenReport, AnsiOnAMonochromeDisplayShowsUnderlineReverseHiddenAndBright) {
  support::Session s(screen_profile(pc::ScreenReport::kAnsi, pc::Adapter::kMda));
  pc::Memory& mem = s.memory();
  mem.write16({0xB000, 0}, 0x0141);  // underlined
  mem.write16({0xB000, 2}, 0x7042);  // reverse
  mem.write16({0xB000, 4}, 0x0043);  // hidden
  mem.write16({0xB000, 6}, 0x0F44);  // bright
  mem.write16({0xB000, 8}, 0x8945);  // blinking bright underline
  const std::vector<std::string> lines = lines_of(report(s));
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], "\x1b[0;4mA\x1b[0;7mB\x1b[0;8mC\x1b[0;1mD\x1b[0;4;1;5mE\x1b[0m" + std::string(75, ' ') +
                          "\x1b[0m");
}

TEST(ScreenReport, NothingWithoutTheOption) {
  support::Session s(screen_profile(pc::ScreenReport::kNone));
  EXPECT_EQ(report(s), "");
}

}  // namespace
