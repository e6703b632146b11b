#include <gtest/gtest.h>

#include <vector>

#include "extlib/video/video.hpp"
#include "tests/support/session.hpp"

namespace {

pc::Profile profile_of(pc::Adapter a) {
  pc::Profile p;
  p.adapter = a;
  return p;
}

// video_snow_check(n): returns the flag as it was; n >= 0 sets it unless the adapter is an MDA.
TEST(VideoSnow, CheckSetsTheFlagExceptOnAnMda) {
  struct Step {
    int16_t n;
    uint16_t returned;
    uint16_t flag_after;
  };
  struct Case {
    pc::Adapter adapter;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {pc::Adapter::kMda, {{-1, 0, 0}, {1, 0, 0}, {-1, 0, 0}}},
      {pc::Adapter::kCga, {{-1, 0, 0}, {1, 0, 1}, {-1, 1, 1}, {-2, 1, 1}, {0, 1, 0}, {300, 0, 300}}},
      {pc::Adapter::kVga, {{1, 0, 1}, {-32768, 1, 1}}},
      {pc::Adapter::kNone, {{1, 0, 1}}},  // an unidentified adapter is not an MDA
  };
  for (const Case& c : cases) {
    support::Session s(profile_of(c.adapter));
    for (const Step& st : c.steps) {
      EXPECT_EQ(extlib::video_snow_check(s.lib(), st.n), st.returned) << pc::adapter_name(c.adapter) << st.n;
      EXPECT_EQ(s.lib().video.snow, st.flag_after) << pc::adapter_name(c.adapter) << st.n;
    }
  }
}

TEST(VideoSnow, CheckRunsTheProbeFirst) {
  support::Session s(profile_of(pc::Adapter::kCga));
  extlib::video_snow_check(s.lib(), -1);
  EXPECT_EQ(s.lib().video.initialised, 1);
  EXPECT_EQ(s.lib().video.adapter_class, 1);
}

// On a CGA with the flag on, a run of synchronised stores and reads: every access waited for a fresh
// retrace with interrupts off, and interrupts are on again afterwards, also when they were off before.
TEST(VideoSnow, SynchronisedAccessesWaitForEveryRetrace) {
  support::Session s(profile_of(pc::Adapter::kCga));
  extlib::Library& lib = s.lib();
  extlib::video_snow_check(lib, 1);
  s.pc().video().reset_snow_counts();

  s.machine().cpu().cli();
  for (uint16_t col = 0; col < 10; ++col)
    extlib::video_sync_store_cell(lib, static_cast<uint16_t>(lib.video.row_start[3] + 2 * col), 0x1F30);
  EXPECT_TRUE(s.machine().cpu().interrupts_enabled());
  for (uint16_t col = 0; col < 10; ++col) {
    const uint16_t off = static_cast<uint16_t>(lib.video.row_start[3] + 2 * col);
    const uint8_t ch = extlib::video_sync_read_char(lib, off);
    EXPECT_EQ(ch, 0x30);
    extlib::video_sync_store_cell(lib, off, static_cast<uint16_t>(0x7000 | ch));
  }
  const pc::video::SnowCounts n = s.pc().video().snow_counts();
  EXPECT_EQ(n.accesses, 30u);
  EXPECT_EQ(n.unsynchronised, 0u);
  EXPECT_EQ(n.interrupts_enabled, 0u);
  EXPECT_TRUE(s.machine().cpu().interrupts_enabled());
  EXPECT_EQ(s.memory().read16({0xB800, 3 * 160}), 0x7030);
  EXPECT_EQ(s.memory().read16({0xB800, 3 * 160 + 18}), 0x7030);
  EXPECT_EQ(s.memory().read16({0xB800, 3 * 160 + 20}), 0x0720);
}

// The order of one synchronised store as the hardware sees it: interrupts off for every status read, which
// go on while bit 0 is 1 (a retrace already under way), then while it is 0, and the store only after the
// read that showed the next retrace begin; interrupts on right after.
class StatusSpy : public pc::PortDevice {
 public:
  struct Read {
    bool interrupts;
    uint16_t cell;  // the cell as it was when the status was read
  };
  explicit StatusSpy(pc::Machine& m) : m_(m) {}
  uint8_t in8(uint16_t) override {
    static constexpr uint8_t kCycle[] = {0x09, 0x09, 0x00, 0x09};
    reads.push_back({m_.cpu().interrupts_enabled(), m_.memory().read16({0xB800, 0x0010})});
    return kCycle[(reads.size() - 1) % 4];
  }
  void out8(uint16_t, uint8_t) override {}
  std::vector<Read> reads;

 private:
  pc::Machine& m_;
};

TEST(VideoSnow, OneStoreIsOneWaitAndOneAccess) {
  pc::Profile none;
  none.adapter = pc::Adapter::kNone;  // no status port of its own, so the spy answers 3DAh
  support::Session s(none);
  extlib::video_init(s.lib());
  StatusSpy spy(s.machine());
  s.machine().ports().attach(0x3DA, 0x3DA, &spy);
  extlib::video_sync_store_cell(s.lib(), 0x0010, 0x4E21);
  ASSERT_EQ(spy.reads.size(), 4u);
  for (const StatusSpy::Read& r : spy.reads) {
    EXPECT_FALSE(r.interrupts);
    EXPECT_EQ(r.cell, 0x0000);
  }
  EXPECT_EQ(s.memory().read16({0xB800, 0x0010}), 0x4E21);
  EXPECT_TRUE(s.machine().cpu().interrupts_enabled());

  spy.reads.clear();
  s.memory().write16({0xB800, 0x0010}, 0x0741);
  EXPECT_EQ(extlib::video_sync_read_char(s.lib(), 0x0010), 0x41);
  EXPECT_EQ(spy.reads.size(), 4u);
  EXPECT_TRUE(s.machine().cpu().interrupts_enabled());
}

// Without the discipline the monitor sees every store of a run as snow: the fixture that shows the counts
// catch a writer that does not wait.
TEST(VideoSnow, PlainStoresAreCountedAsSnow) {
  support::Session s(profile_of(pc::Adapter::kCga));
  extlib::video_init(s.lib());
  s.pc().video().reset_snow_counts();
  s.memory().fill16({0xB800, 0}, 80, 0x0720);
  const pc::video::SnowCounts n = s.pc().video().snow_counts();
  EXPECT_EQ(n.accesses, 80u);
  EXPECT_EQ(n.unsynchronised, 80u);
  EXPECT_EQ(n.interrupts_enabled, 80u);
}

// Offsets stay in the video segment: a cell at FFFFh takes its attribute from offset 0.
TEST(VideoSnow, StoreWrapsInsideTheSegment) {
  support::Session s(profile_of(pc::Adapter::kVga));
  extlib::video_init(s.lib());
  extlib::video_sync_store_cell(s.lib(), 0xFFFF, 0x1E41);
  EXPECT_EQ(s.memory().read8({0xB800, 0xFFFF}), 0x41);
  EXPECT_EQ(s.memory().read8({0xB800, 0x0000}), 0x1E);
}

}  // namespace
