#include <gtest/gtest.h>

#include <vector>

#include "extlib/box/box.hpp"
#include "extlib/box/shadow.hpp"
#include "extlib/video/video.hpp"
#include "tests/extlib/box/screen_fixture.hpp"

namespace {

using support::num;
using support::text;

pc::Profile cga() {
  pc::Profile p;
  p.adapter = pc::Adapter::kCga;
  return p;
}

struct Drawing {
  std::vector<boxtest::Cell> changes;
  pc::video::SnowCounts counts;
  bool interrupts_after = false;
};

// One BOX call on a CGA, with or without snow mode, starting with interrupts as given.
Drawing draw(bool snow, bool interrupts_before, const std::vector<rt::Argument>& args, const char* title) {
  support::Session s(cga());
  if (snow) extlib::video_snow_check(s.lib(), 1);
  if (title != nullptr) extlib::box_set_title(s.lib(), boxtest::put_text(s, title), 1, 0x4F);
  boxtest::ScreenDiff screen(s);
  screen.paint();
  s.pc().video().reset_snow_counts();
  if (!interrupts_before) s.machine().cpu().cli();
  s.call(&extlib::BOX, args, "BOX");
  return {screen.changes(), s.pc().video().snow_counts(), s.machine().cpu().interrupts_enabled()};
}

// In snow mode every access to the CGA's memory waits for a retrace with interrupts off: the box's cells
// one store each, a shadow cell that takes a new character one, a cell that keeps its character two (the
// read and the store). The screen comes out as without snow mode, and interrupts are on afterwards, also
// when they were off before.
TEST(BoxSnow, EveryAccessWaitsForARetrace) {
  struct Case {
    const char* name;
    std::vector<rt::Argument> args;
    const char* title;
    uint32_t accesses;
  };
  const Case cases[] = {
      // 4 x 11 box cells; column part 4 cells with B1h; row part 10 cells kept.
      {"vertical replaced, horizontal kept",
       {num(5), num(10), num(8), num(20), text(""), num(0x1F), num(1), num(0x08), text("\xFF\xB1")},
       nullptr,
       44 + 4 + 2 * 10},
      // 4 x 11 box cells, the interior left alone (2 x 9 cells); position 3, two wide: 8 kept, 9 replaced.
      {"no fill, a title, lower right two wide",
       {num(5), num(10), num(8), num(20), text("+-+|+-+|"), num(0x1F), num(3), num(0x08),
        text("\xB0\xFF\x01")},
       "Snow",
       44 - 18 + 2 * 8 + 9},
      // The initial style with four arguments: column part 4 and row part 10, all kept.
      {"initial style", {num(5), num(10), num(8), num(20)}, nullptr, 44 + 2 * 14},
  };
  for (const Case& c : cases) {
    const Drawing plain = draw(false, true, c.args, c.title);
    for (bool interrupts_before : {true, false}) {
      const Drawing snowy = draw(true, interrupts_before, c.args, c.title);
      EXPECT_EQ(snowy.changes, plain.changes) << c.name;
      EXPECT_EQ(snowy.counts.accesses, c.accesses) << c.name;
      EXPECT_EQ(snowy.counts.unsynchronised, 0u) << c.name;
      EXPECT_EQ(snowy.counts.interrupts_enabled, 0u) << c.name;
      EXPECT_TRUE(snowy.interrupts_after) << c.name << " interrupts before: " << interrupts_before;
    }
    // Without snow mode the same drawing is seen as snow: the counts catch a writer that does not wait.
    EXPECT_EQ(plain.counts.unsynchronised, plain.counts.accesses) << c.name;
    EXPECT_GT(plain.counts.accesses, 0u) << c.name;
  }
}

}  // namespace
