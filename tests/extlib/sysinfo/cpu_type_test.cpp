#include <gtest/gtest.h>

#include "extlib/sysinfo/sysinfo.hpp"
#include "tests/support/session.hpp"

namespace {

using support::Session;

pc::Profile with_cpu(pc::CpuClass c) {
  pc::Profile p;
  p.cpu = c;
  return p;
}

TEST(CpuTypeTest, ReportsTheProcessorClassAndA486AsAn80386) {
  const std::pair<pc::CpuClass, double> cases[] = {
      {pc::CpuClass::k8086, 8086},   {pc::CpuClass::k80186, 80186}, {pc::CpuClass::k80286, 80286},
      {pc::CpuClass::k80386, 80386}, {pc::CpuClass::k80486, 80386},
  };
  for (const auto& [cpu, expected] : cases) {
    Session s(with_cpu(cpu));
    const rt::Value v = s.call(extlib::CPUTYPE);
    ASSERT_TRUE(v.is_number()) << pc::cpu_class_name(cpu);
    EXPECT_EQ(v.number, expected) << pc::cpu_class_name(cpu);
    EXPECT_EQ(v.decimals, 0);
    EXPECT_EQ(s.call(extlib::CPUTYPE).number, expected) << "the test runs again on every call";
  }
}

TEST(CpuTypeTest, LeavesTheFlagsAsTheCallerHadThem) {
  // Interrupts on and off; trap, interrupt and direction together; IOPL 3, which only an 80386 keeps.
  const uint16_t caller_flags[] = {0x0202, 0x0002, 0x0702, 0x3202, 0x0ED7};
  for (const pc::CpuClass cpu : {pc::CpuClass::k8086, pc::CpuClass::k80186, pc::CpuClass::k80286,
                                 pc::CpuClass::k80386, pc::CpuClass::k80486}) {
    for (const uint16_t flags : caller_flags) {
      Session s(with_cpu(cpu));
      pc::Cpu& c = s.machine().cpu();
      c.set_flags(flags);
      const uint16_t before = c.flags();
      const bool interrupts = c.interrupts_enabled();
      s.call(extlib::CPUTYPE);
      EXPECT_EQ(c.flags(), before) << pc::cpu_class_name(cpu) << " " << std::hex << flags;
      EXPECT_EQ(c.interrupts_enabled(), interrupts) << pc::cpu_class_name(cpu) << " " << std::hex << flags;
    }
  }
}

}  // namespace
