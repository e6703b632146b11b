#include <gtest/gtest.h>

#include "pc/profile.hpp"

namespace {

TEST(ProfileTest, Presets) {
  struct Case {
    const char* name;
    pc::CpuClass cpu;
    pc::Adapter adapter;
    int dos;
    pc::MouseVector mouse;
    uint16_t ems;
  };
  const Case cases[] = {
      {"xt", pc::CpuClass::k8086, pc::Adapter::kCga, 211, pc::MouseVector::kNull, 0},
      {"at", pc::CpuClass::k80286, pc::Adapter::kEga, 330, pc::MouseVector::kNull, 0},
      {"vga", pc::CpuClass::k80386, pc::Adapter::kVga, 500, pc::MouseVector::kDriver, 0},
      {"full", pc::CpuClass::k80486, pc::Adapter::kVga, 622, pc::MouseVector::kDriver, 128},
  };
  for (const Case& c : cases) {
    pc::Profile p;
    ASSERT_TRUE(pc::apply_preset(p, c.name));
    EXPECT_EQ(p.cpu, c.cpu) << c.name;
    EXPECT_EQ(p.adapter, c.adapter) << c.name;
    EXPECT_EQ(p.dos_major * 100 + p.dos_minor, c.dos) << c.name;
    EXPECT_EQ(p.mouse, c.mouse) << c.name;
    EXPECT_EQ(p.ems_pages, c.ems) << c.name;
  }
  pc::Profile p;
  EXPECT_FALSE(pc::apply_preset(p, "ps2"));
}

TEST(ProfileTest, ModeAndEquipmentFollowTheAdapter) {
  pc::Profile p;
  p.adapter = pc::Adapter::kMda;
  EXPECT_EQ(p.effective_mode(), 0x07);
  EXPECT_TRUE(p.effective_equipment_mono());
  p.adapter = pc::Adapter::kCga;
  EXPECT_EQ(p.effective_mode(), 0x03);
  EXPECT_FALSE(p.effective_equipment_mono());
  p.equipment_mono = true;
  EXPECT_TRUE(p.effective_equipment_mono());
}

TEST(ProfileTest, FreeBlockIsRoundedToParagraphs) {
  pc::Profile p;
  p.free_block = 100009;
  EXPECT_EQ(p.effective_free_block(), 100000u);
  p.free_block.reset();
  EXPECT_GT(p.effective_free_block(), 0u);
  EXPECT_EQ(p.effective_free_block() % 16, 0u);
}

TEST(ProfileTest, KeysTextWithEscapes) {
  std::vector<pc::KeyStroke> keys;
  ASSERT_TRUE(pc::parse_keys("A\\x1B\\s3B\\\\", keys));
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0].character, 'A');
  EXPECT_EQ(keys[1].character, 0x1B);
  EXPECT_EQ(keys[2].character, 0);
  EXPECT_EQ(keys[2].scan, 0x3B);
  EXPECT_EQ(keys[3].character, '\\');
  for (const char* bad : {"\\x1", "\\q12", "\\xZZ", "\\"})
    EXPECT_FALSE(pc::parse_keys(bad, keys)) << bad;
}

}  // namespace
