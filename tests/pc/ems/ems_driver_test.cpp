#include <gtest/gtest.h>

#include <string>

#include "pc/ems/ems_driver.hpp"
#include "pc/memory_map.hpp"
#include "tests/support/session.hpp"

namespace {

using support::Session;

pc::Profile with_pages(uint16_t pages) {
  pc::Profile p;
  p.ems_pages = pages;
  return p;
}

TEST(EmsDriverTest, DeviceHeaderLiesInTheSegmentOfTheInt67Handler) {
  Session s(with_pages(128));
  const pc::FarPtr handler = s.machine().vector(0x67);
  EXPECT_EQ(handler.seg, pc::memory_map::kEmsDriverSegment);
  pc::Memory& mem = s.memory();
  EXPECT_EQ(mem.cstring({handler.seg, 0x000A}, 8), "EMMXXXX0");
  EXPECT_EQ(mem.read_far({handler.seg, 0x0000}), (pc::FarPtr{0xFFFF, 0xFFFF}))
      << "the last driver of the chain";
  EXPECT_EQ(mem.read16({handler.seg, 0x0004}) & 0x8000, 0x8000) << "a character device";
  EXPECT_GE(handler.off, 0x0012) << "the handler must not overlay the header";
}

TEST(EmsDriverTest, GetPageCountsAnswersTotalAndFreeWithStatusZero) {
  for (const uint16_t pages : {uint16_t{1}, uint16_t{128}, uint16_t{2048}, uint16_t{65535}}) {
    Session s(with_pages(pages));
    pc::Regs r;
    r.ax = 0x42AA;
    r.cx = 0x1111;
    r.si = 0x2222;
    r.es = 0x3333;
    s.machine().intr(0x67, r);
    EXPECT_EQ(r.ah(), 0x00) << pages;
    EXPECT_EQ(r.dx, pages) << "total pages";
    EXPECT_EQ(r.bx, pages) << "nothing is allocated, so every page is free";
    EXPECT_EQ(r.al(), 0xAA);
    EXPECT_EQ(r.cx, 0x1111);
    EXPECT_EQ(r.si, 0x2222);
    EXPECT_EQ(r.es, 0x3333);
  }
}

TEST(EmsDriverTest, AnUnmodelledFunctionAnswersFunctionNotDefined) {
  Session s(with_pages(16));
  for (const uint8_t fn : {uint8_t{0x00}, uint8_t{0x40}, uint8_t{0x43}, uint8_t{0xFF}}) {
    pc::Regs r;
    r.set_ah(fn);
    r.dx = 0x5555;
    s.machine().intr(0x67, r);
    EXPECT_EQ(r.ah(), 0x84) << int{fn};
    EXPECT_EQ(r.dx, 0x5555);
  }
}

TEST(EmsDriverTest, WithoutPagesThereIsNoDriverAndTheVectorStaysNull) {
  Session s(with_pages(0));
  EXPECT_TRUE(s.machine().vector(0x67).is_null());
  EXPECT_NE(s.memory().cstring({pc::memory_map::kEmsDriverSegment, 0x000A}, 8), "EMMXXXX0");
  auto& trace = s.trace();
  pc::Regs r;
  r.set_ah(0x42);
  const pc::Regs before = r;
  s.machine().intr(0x67, r);
  EXPECT_EQ(r, before);
  ASSERT_EQ(trace.events().size(), 1u);
  EXPECT_TRUE(trace.events()[0].iret);
}

}  // namespace
