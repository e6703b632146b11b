#include <gtest/gtest.h>

#include "pc/cpu.hpp"

namespace {

// What PUSHF reads back after POPF of 0000h and of 7000h, and SHL of FFFFh by 33, per processor class.
struct CpuCase {
  pc::CpuClass cpu;
  uint16_t after_0000_high;  // bits 12-15
  uint16_t after_7000_high;
  uint16_t shl_by_33;
};

const CpuCase kCases[] = {
    {pc::CpuClass::k8086, 0xF000, 0xF000, 0x0000},  {pc::CpuClass::k80186, 0xF000, 0xF000, 0xFFFE},
    {pc::CpuClass::k80286, 0x0000, 0x0000, 0xFFFE}, {pc::CpuClass::k80386, 0x0000, 0x7000, 0xFFFE},
    {pc::CpuClass::k80486, 0x0000, 0x7000, 0xFFFE},
};

TEST(CpuTest, FlagRegisterAndShiftPerClass) {
  for (const CpuCase& c : kCases) {
    pc::Cpu cpu(c.cpu);
    cpu.set_flags(0x0000);
    EXPECT_EQ(cpu.flags() & 0xF000, c.after_0000_high) << pc::cpu_class_name(c.cpu);
    cpu.set_flags(0x7000);
    EXPECT_EQ(cpu.flags() & 0xF000, c.after_7000_high) << pc::cpu_class_name(c.cpu);
    EXPECT_EQ(cpu.shl16(0xFFFF, 33), c.shl_by_33) << pc::cpu_class_name(c.cpu);
    EXPECT_EQ(cpu.shl16(0xFFFF, 1), 0xFFFE);
    EXPECT_EQ(cpu.shl16(0x0001, 15), 0x8000);
    EXPECT_EQ(cpu.shl16(0x0001, 16), 0x0000);
  }
}

TEST(CpuTest, InterruptFlagFollowsCliStiAndPopf) {
  pc::Cpu cpu(pc::CpuClass::k80286);
  EXPECT_TRUE(cpu.interrupts_enabled());
  cpu.cli();
  EXPECT_FALSE(cpu.interrupts_enabled());
  EXPECT_EQ(cpu.flags() & pc::Cpu::kInterruptFlag, 0);
  cpu.sti();
  const uint16_t saved = cpu.flags();
  cpu.set_flags(0x0000);  // a write of 0 clears the interrupt flag too
  EXPECT_FALSE(cpu.interrupts_enabled());
  cpu.set_flags(saved);
  EXPECT_TRUE(cpu.interrupts_enabled());
  EXPECT_EQ(cpu.flags() & 0x0002, 0x0002);  // bit 1 always reads 1
}

}  // namespace
