#include <gtest/gtest.h>

#include <vector>

#include "tests/support/session.hpp"

namespace {

pc::Profile profile_of(pc::Adapter a) {
  pc::Profile p;
  p.adapter = a;
  return p;
}

constexpr uint16_t kIndex = 0x3D4;
constexpr uint16_t kData = 0x3D5;
constexpr uint16_t kStatus = 0x3DA;

TEST(VideoHardware, ColourAdaptersHaveACrtControllerThatReadsBack) {
  for (pc::Adapter a :
       {pc::Adapter::kCga, pc::Adapter::kEga, pc::Adapter::kVga, pc::Adapter::kMcga, pc::Adapter::kPga}) {
    SCOPED_TRACE(std::string(pc::adapter_name(a)));
    support::Session s(profile_of(a));
    pc::Machine& m = s.machine();
    m.out8(kIndex, 0x0F);
    m.out8(kData, 0x66);
    m.out8(kIndex, 0x0E);
    m.out8(kData, 0x12);
    EXPECT_EQ(m.in8(kData), 0x12);
    m.out8(kIndex, 0x0F);
    EXPECT_EQ(m.in8(kData), 0x66);
    m.out8(kIndex, 0x20);  // no register there
    m.out8(kData, 0x55);
    EXPECT_EQ(m.in8(kData), 0xFF);
  }
}

TEST(VideoHardware, MdaAndNoAdapterLeaveTheColourPortsUndecoded) {
  for (pc::Adapter a : {pc::Adapter::kMda, pc::Adapter::kNone}) {
    support::Session s(profile_of(a));
    pc::Machine& m = s.machine();
    m.out8(kIndex, 0x0F);
    m.out8(kData, 0x66);
    EXPECT_EQ(m.in8(kData), 0xFF) << pc::adapter_name(a);
    EXPECT_EQ(m.in8(kStatus), 0xFF) << pc::adapter_name(a);
    EXPECT_EQ(s.pc().video().crtc(), nullptr);
  }
}

// The start address and the cursor registers hold, in words, where the power-on mode set put the active
// page: page 2 of a 40-column mode starts at byte 1000h, word 0800h.
TEST(VideoHardware, CrtControllerShowsTheActivePageAtStart) {
  pc::Profile p = profile_of(pc::Adapter::kVga);
  p.video_mode = 0x01;
  p.page = 2;
  support::Session s(p);
  pc::video::Crtc* crtc = s.pc().video().crtc();
  ASSERT_NE(crtc, nullptr);
  EXPECT_EQ(crtc->reg(0x0C), 0x08);
  EXPECT_EQ(crtc->reg(0x0D), 0x00);
  EXPECT_EQ(crtc->reg(0x0E), 0x08);
  EXPECT_EQ(crtc->reg(0x0F), 0x00);
  EXPECT_EQ(crtc->reg(0x0A), 0x06);
  EXPECT_EQ(crtc->reg(0x0B), 0x07);
}

TEST(VideoHardware, StatusPortCyclesThroughDisplayAndRetrace) {
  support::Session s(profile_of(pc::Adapter::kCga));
  std::vector<uint8_t> seen;
  for (int i = 0; i < 8; ++i)
    seen.push_back(s.machine().in8(kStatus));
  EXPECT_EQ(seen, (std::vector<uint8_t>{0x00, 0x00, 0x09, 0x09, 0x00, 0x00, 0x09, 0x09}));
}

// Wherever the beam is, waiting for bit 0 = 0 and then for bit 0 = 1 ends, within four reads.
TEST(VideoHardware, RetraceWaitEndsFromEveryPhase) {
  for (int phase = 0; phase < 4; ++phase) {
    support::Session s(profile_of(pc::Adapter::kEga));
    pc::Machine& m = s.machine();
    for (int i = 0; i < phase; ++i)
      m.in8(kStatus);
    int reads = 0;
    while ((m.in8(kStatus) & 1) != 0 && reads < 100)
      ++reads;
    while ((m.in8(kStatus) & 1) == 0 && reads < 100)
      ++reads;
    EXPECT_LE(reads, 3) << phase;  // the reads that did not end a loop
  }
}

// A mode set fills every page of text memory with spaces in attribute 07h.
TEST(VideoHardware, TextMemoryIsBlankAtStart) {
  struct Case {
    pc::Adapter adapter;
    std::optional<uint8_t> mode;
    uint16_t segment;
    uint16_t last_word;  // the offset of the last cell filled
  };
  const Case cases[] = {
      {pc::Adapter::kMda, std::nullopt, 0xB000, 0x0FFE}, {pc::Adapter::kCga, std::nullopt, 0xB800, 0x3FFE},
      {pc::Adapter::kVga, std::nullopt, 0xB800, 0x7FFE}, {pc::Adapter::kVga, 0x07, 0xB000, 0x7FFE},
      {pc::Adapter::kEga, std::nullopt, 0xB800, 0x7FFE}, {pc::Adapter::kMcga, std::nullopt, 0xB800, 0x7FFE},
      {pc::Adapter::kPga, std::nullopt, 0xB800, 0x3FFE},
  };
  for (const Case& c : cases) {
    pc::Profile p = profile_of(c.adapter);
    p.video_mode = c.mode;
    support::Session s(p);
    const pc::Memory& mem = s.memory();
    SCOPED_TRACE(std::string(pc::adapter_name(c.adapter)));
    EXPECT_EQ(mem.read16({c.segment, 0}), 0x0720);
    EXPECT_EQ(mem.read16({c.segment, c.last_word}), 0x0720);
    EXPECT_EQ(mem.read16({c.segment, static_cast<uint16_t>(c.last_word + 2)}), 0x0000);
    const uint16_t other = c.segment == 0xB000 ? 0xB800 : 0xB000;
    EXPECT_EQ(mem.read16({other, 0}), 0x0000);
  }
  support::Session none(profile_of(pc::Adapter::kNone));
  EXPECT_EQ(none.memory().read16({0xB800, 0}), 0x0000);
}

// Accesses to the CGA's text memory, each a step of a writer: which of them the snow monitor counts as made
// outside a fresh retrace, and which with interrupts enabled.
TEST(VideoHardware, CgaSnowMonitorCountsAccessesOutsideAFreshRetrace) {
  enum Step { kWait, kWaitUntilOnly, kCli, kSti, kStoreWord, kStoreByte, kReadByte, kStoreMono };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    uint32_t accesses, unsynchronised, interrupts_enabled;
  };
  const Case cases[] = {
      {"a store without waiting", {kStoreWord}, 1, 1, 1},
      {"the discipline", {kCli, kWait, kStoreWord, kSti}, 1, 0, 0},
      {"waited but interrupts on", {kWait, kStoreWord}, 1, 0, 1},
      {"two cells for one wait", {kCli, kWait, kStoreWord, kStoreWord, kSti}, 2, 1, 0},
      {"a kept character: read and store, each waited",
       {kCli, kWait, kReadByte, kSti, kCli, kWait, kStoreWord, kSti},
       2,
       0,
       0},
      {"read and store for one wait", {kCli, kWait, kReadByte, kStoreWord, kSti}, 2, 1, 0},
      // The retrace had already begun: waiting only for bit 0 = 1 may catch its very end.
      {"no wait for the retrace's end", {kCli, kWait, kStoreWord, kWaitUntilOnly, kStoreWord, kSti}, 2, 1, 0},
      {"byte stores: character and attribute", {kCli, kWait, kStoreByte, kSti}, 1, 0, 0},
      {"memory the CGA does not decode", {kStoreMono}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::Session s(profile_of(pc::Adapter::kCga));
    pc::Machine& m = s.machine();
    ASSERT_TRUE(s.pc().video().snow_prone());
    uint16_t off = 0x00A0;
    for (Step step : c.steps) {
      switch (step) {
        case kWait:
          while ((m.in8(kStatus) & 1) != 0) {
          }
          [[fallthrough]];
        case kWaitUntilOnly:
          while ((m.in8(kStatus) & 1) == 0) {
          }
          break;
        case kCli:
          m.cpu().cli();
          break;
        case kSti:
          m.cpu().sti();
          break;
        case kStoreWord:
          m.memory().write16({0xB800, off}, 0x1F41);
          off = static_cast<uint16_t>(off + 2);
          break;
        case kStoreByte:
          m.memory().write8({0xB800, off}, 0x41);
          m.memory().write8({0xB800, static_cast<uint16_t>(off + 1)}, 0x1F);
          break;
        case kReadByte:
          (void)m.memory().read8({0xB800, off});
          break;
        case kStoreMono:
          m.memory().write16({0xB000, off}, 0x1F41);
          break;
      }
    }
    const pc::video::SnowCounts n = s.pc().video().snow_counts();
    EXPECT_EQ(n.accesses, c.accesses);
    EXPECT_EQ(n.unsynchronised, c.unsynchronised);
    EXPECT_EQ(n.interrupts_enabled, c.interrupts_enabled);
  }
}

TEST(VideoHardware, SnowCountsCanBeResetAndOnlyACgaSnows) {
  support::Session cga(profile_of(pc::Adapter::kCga));
  cga.memory().write16({0xB800, 0}, 0x0741);
  EXPECT_EQ(cga.pc().video().snow_counts().accesses, 1u);
  cga.pc().video().reset_snow_counts();
  EXPECT_EQ(cga.pc().video().snow_counts().accesses, 0u);

  support::Session vga(profile_of(pc::Adapter::kVga));
  vga.memory().write16({0xB800, 0}, 0x0741);
  EXPECT_FALSE(vga.pc().video().snow_prone());
  EXPECT_EQ(vga.pc().video().snow_counts().accesses, 0u);
}

}  // namespace
