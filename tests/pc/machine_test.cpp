#include <gtest/gtest.h>

#include "pc/machine.hpp"

namespace {

pc::Regs sample_regs() {
  pc::Regs r;
  r.ax = 0x3D02;
  r.bx = 0x1111;
  r.cx = 0x2222;
  r.dx = 0x0123;
  r.ds = 0x4444;
  return r;
}

TEST(MachineTest, ServiceReachedThroughItsVector) {
  pc::Machine m(pc::CpuClass::k80386);
  m.set_vector(0x60, m.add_rom_service([](pc::Regs& r) {
    r.ax = static_cast<uint16_t>(r.ax + 1);
    r.cf = true;
  }));
  pc::Regs r = sample_regs();
  m.intr(0x60, r);
  EXPECT_EQ(r.ax, 0x3D03);
  EXPECT_TRUE(r.cf);
}

TEST(MachineTest, NullIretAndStrayVectorsLeaveRegistersUnchanged) {
  pc::Machine m(pc::CpuClass::k80386);
  bool ran = false;
  const pc::FarPtr entry = m.add_rom_service([&ran](pc::Regs&) { ran = true; });
  m.memory().write8({0x0500, 0x0000}, pc::Machine::kIret);
  struct Case {
    const char* what;
    pc::FarPtr vector;
  };
  const Case cases[] = {
      {"null vector", {0, 0}},
      {"vector at an IRET byte", {0x0500, 0x0000}},
      {"vector into memory where no service lives", {0x0500, 0x0010}},
  };
  for (const Case& c : cases) {
    m.set_vector(0x33, c.vector);
    pc::Regs r = sample_regs();
    m.intr(0x33, r);
    EXPECT_EQ(r, sample_regs()) << c.what;
  }
  EXPECT_FALSE(ran);
  m.set_vector(0x33, entry);
  pc::Regs r;
  m.intr(0x33, r);
  EXPECT_TRUE(ran);
}

TEST(MachineTest, ServiceEntryIsNotAnIret) {
  pc::Machine m(pc::CpuClass::k8086);
  const pc::FarPtr entry = m.add_rom_service([](pc::Regs&) {});
  EXPECT_NE(m.memory().read8(entry), pc::Machine::kIret);
  EXPECT_EQ(entry.seg, 0xF000);
}

TEST(MachineTest, TraceLinesAsDocumented) {
  pc::Machine m(pc::CpuClass::k80386);
  m.set_vector(0x21, m.add_rom_service([](pc::Regs& r) {
    r.ax = 0x0002;
    r.cf = true;
  }));
  m.trace().set_recording(true);
  pc::Regs r = sample_regs();
  r.bx = 0;
  r.cx = 0;
  m.intr(0x21, r);
  pc::Regs q;
  m.intr(0x33, q);  // null vector
  ASSERT_EQ(m.trace().events().size(), 2u);
  EXPECT_EQ(pc::Trace::format(m.trace().events()[0]),
            "INT 21h AX=3D02 BX=0000 CX=0000 DX=0123 -> AX=0002 BX=0000 CX=0000 DX=0123 CF=1 ZF=0");
  EXPECT_EQ(pc::Trace::format(m.trace().events()[1]), "INT 33h AX=0000 BX=0000 CX=0000 DX=0000 -> IRET");
  EXPECT_EQ(m.trace().count(0x21), 1u);
  EXPECT_EQ(m.trace().count(0x21, 0x3D), 1u);
  EXPECT_EQ(m.trace().count(0x21, 0x3E), 0u);
}

class Latch : public pc::PortDevice {
 public:
  uint8_t in8(uint16_t) override { return value; }
  void out8(uint16_t, uint8_t v) override { value = v; }
  uint8_t value = 0;
};

TEST(MachineTest, PortsWithoutADeviceReadFFh) {
  pc::Machine m(pc::CpuClass::k80386);
  Latch latch;
  m.ports().attach(0x3D5, 0x3D5, &latch);
  m.out8(0x3D5, 0x66);
  EXPECT_EQ(m.in8(0x3D5), 0x66);
  EXPECT_EQ(m.in8(0x3B5), 0xFF);
  m.trace().set_recording(true);
  m.out8(0x3D4, 0x0F);
  m.in8(0x3DA);
  EXPECT_EQ(pc::Trace::format(m.trace().events()[0]), "OUT 3D4h 0F");
  EXPECT_EQ(pc::Trace::format(m.trace().events()[1]), "IN 3DAh -> FF");
}

}  // namespace
