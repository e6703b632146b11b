#include <gtest/gtest.h>

#include "pc/memory.hpp"

namespace {

TEST(MemoryTest, WordsAreLittleEndian) {
  pc::Memory m;
  m.write16({0x1234, 0x0010}, 0xBEEF);
  EXPECT_EQ(m.read8({0x1234, 0x0010}), 0xEF);
  EXPECT_EQ(m.read8({0x1234, 0x0011}), 0xBE);
  EXPECT_EQ(m.read16({0x1234, 0x0010}), 0xBEEF);
}

TEST(MemoryTest, SegmentAndOffsetAliasTheSameByte) {
  pc::Memory m;
  m.write8({0x1000, 0x0020}, 0x5A);
  EXPECT_EQ(m.read8({0x1002, 0x0000}), 0x5A);
  EXPECT_EQ((pc::FarPtr{0x1002, 0}.linear()), 0x10020u);
}

TEST(MemoryTest, OffsetWrapsWithinTheSegment) {
  pc::Memory m;
  m.write16({0x2000, 0xFFFF}, 0x1122);
  EXPECT_EQ(m.read8({0x2000, 0xFFFF}), 0x22);
  EXPECT_EQ(m.read8({0x2000, 0x0000}), 0x11);  // not 0x3000:0000
  EXPECT_EQ(m.read8({0x3000, 0x0000}), 0x00);
  EXPECT_EQ((pc::FarPtr{0x2000, 0xFFFF} + 2), (pc::FarPtr{0x2000, 0x0001}));
}

TEST(MemoryTest, LinearAddressWrapsAtOneMebibyte) {
  pc::Memory m;
  m.write8({0xFFFF, 0x0010}, 0x77);  // FFFF:0010 is linear 100000h, which the 8086 sees as 0
  EXPECT_EQ(m.read8({0x0000, 0x0000}), 0x77);
}

TEST(MemoryTest, Fill16StoresCellsAndReturnsTheAddressBehind) {
  pc::Memory m;
  const pc::FarPtr end = m.fill16({0xB800, 0x00A0}, 3, 0x0741);
  EXPECT_EQ(end, (pc::FarPtr{0xB800, 0x00A6}));
  for (uint16_t i = 0; i < 3; ++i)
    EXPECT_EQ(m.read16({0xB800, static_cast<uint16_t>(0xA0 + 2 * i)}), 0x0741);
  EXPECT_EQ(m.read16({0xB800, 0x00A6}), 0);
  m.fill16({0xB800, 0xFFFE}, 2, 0x1F20);  // the run wraps to offset 0 of the segment
  EXPECT_EQ(m.read16({0xB800, 0x0000}), 0x1F20);
}

TEST(MemoryTest, CstringStopsAtTheTerminatorOrTheLimit) {
  pc::Memory m;
  m.store({0x1000, 0}, std::string("ABC\0DEF", 7));
  EXPECT_EQ(m.cstring({0x1000, 0}), "ABC");
  EXPECT_EQ(m.cstring({0x1000, 0}, 2), "AB");
  EXPECT_EQ(m.cstring_length({0x1000, 4}), 3u);
}

class CountingWatcher : public pc::MemoryWatcher {
 public:
  void on_access(uint32_t, bool write) { write ? ++writes : ++reads; }
  int reads = 0;
  int writes = 0;
};

TEST(MemoryTest, WatcherSeesEveryAccessInItsRangeOnly) {
  pc::Memory m;
  CountingWatcher w;
  m.set_watcher(&w, 0xB8000, 0xBFFFF);
  m.write16({0xB800, 0}, 0x0741);  // two byte writes
  m.read8({0xB800, 1});
  m.write8({0x1000, 0}, 1);  // outside
  m.fill16({0xB800, 0x10}, 4, 0x0720);
  EXPECT_EQ(w.writes, 2 + 8);
  EXPECT_EQ(w.reads, 1);
}

TEST(MemoryTest, CopiesOutsideTheWatchedRangeAreNotSeenAndEmptyCopiesDoNothing) {
  pc::Memory m;
  CountingWatcher w;
  m.set_watcher(&w, 0xB8000, 0xBFFFF);
  const uint8_t bytes[4] = {1, 2, 3, 4};
  uint8_t back[4] = {};
  m.copy_in({0x1000, 0}, bytes, 4);
  m.copy_out({0x1000, 0}, back, 4);
  EXPECT_EQ(w.writes + w.reads, 0);
  EXPECT_EQ(back[3], 4);
  m.copy_in({0xB800, 0}, bytes, 4);
  EXPECT_EQ(w.writes, 4);
  m.copy_in({0x1000, 0}, nullptr, 0);
  m.copy_out({0x1000, 0}, nullptr, 0);
  EXPECT_EQ(m.read8({0x1000, 0}), 1);
}

}  // namespace
