#include <gtest/gtest.h>

#include "runtime/heap.hpp"

namespace {

TEST(HeapTest, BlocksStartAtOffsetZeroAndDoNotOverlap) {
  pc::Memory m;
  rt::Heap heap(m, 0x1000, 0x3000);
  auto a = heap.allocate(10);
  auto b = heap.allocate(0x10000);
  auto c = heap.allocate(0);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->off, rt::Heap::kGuardSize);  // the front guard in the block's own segment
  EXPECT_EQ(b->off, 0);                     // a block of 64 KiB needs the whole segment
  EXPECT_GT(b->linear(), a->linear() + 10 + rt::Heap::kGuardSize);
  EXPECT_GT(c->linear(), b->linear() + 0x10000 + rt::Heap::kGuardSize - 1);
  EXPECT_TRUE(heap.check());
  EXPECT_TRUE(heap.release(*b));
  EXPECT_FALSE(heap.release(*b));
  auto d = heap.allocate(100);  // first fit reuses the gap
  ASSERT_TRUE(d);
  EXPECT_EQ(d->seg, b->seg - 1);
  EXPECT_FALSE(heap.allocate(0x10001));
}

TEST(HeapTest, CheckFindsAnOverwrittenGuard) {
  pc::Memory m;
  rt::Heap heap(m, 0x1000, 0x2000);
  auto a = heap.allocate(4);
  ASSERT_TRUE(a);
  m.write8(*a + 4, 0);  // the first byte behind the block
  std::string why;
  EXPECT_FALSE(heap.guards_intact(*a));
  EXPECT_FALSE(heap.check(&why));
  EXPECT_NE(why.find("guard"), std::string::npos);
}

TEST(HeapTest, RunsOutWhenFull) {
  pc::Memory m;
  rt::Heap heap(m, 0x1000, 0x1100);  // 4 KiB
  EXPECT_TRUE(heap.allocate(3000));
  EXPECT_FALSE(heap.allocate(3000));
  EXPECT_TRUE(heap.allocate(500));
}

}  // namespace
