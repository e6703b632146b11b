#include <gtest/gtest.h>

#include "extlib/sysinfo/sysinfo.hpp"
#include "tests/support/session.hpp"

namespace {

using support::Session;

TEST(DosVersionTest, NumberAndPostedVersion) {
  struct Case {
    uint8_t major;
    uint8_t minor;
    uint16_t number;
    double posted;  // the double nearest to number x 0.01, not to number / 100
  };
  const Case cases[] = {
      {2, 11, 211, 2.11}, {3, 30, 330, 3.3000000000000003}, {3, 31, 331, 3.31}, {5, 0, 500, 5.0},
      {6, 22, 622, 6.22},
  };
  for (const Case& c : cases) {
    pc::Profile p;
    p.dos_major = c.major;
    p.dos_minor = c.minor;
    Session s(p);
    EXPECT_EQ(extlib::dos_version_number(s.lib()), c.number);
    const rt::Value v = s.call(extlib::DOSVERS);
    ASSERT_TRUE(v.is_number());
    EXPECT_EQ(v.number, c.posted) << c.number;
    EXPECT_EQ(v.decimals, 2) << "a double carries the run time's decimals";
  }
}

TEST(DosVersionTest, PrintsWithTwoDecimals) {
  pc::Profile p;
  p.dos_major = 3;
  p.dos_minor = 30;
  Session s(p);
  EXPECT_EQ(rt::format_value(s.call(extlib::DOSVERS)), "3.30");
}

TEST(DosMemoryTest, PostsTheKilobytesOfInt12hUnsigned) {
  for (const uint16_t kb : {uint16_t{640}, uint16_t{256}, uint16_t{0xFFFF}}) {
    Session s;
    s.machine().set_vector(0x12, s.machine().add_rom_service([kb](pc::Regs& r) { r.ax = kb; }));
    const rt::Value v = s.call(extlib::DOSMEM);
    EXPECT_EQ(v.number, kb);
    EXPECT_EQ(v.decimals, 0);
  }
  pc::Profile p;
  p.memory_kb = 512;
  Session s(p);
  EXPECT_EQ(s.call(extlib::DOSMEM).number, 512);
}

// Function 48h as DOS documents it, in front of the real kernel: a request larger than the largest free
// block fails with carry, AX = 8 and BX = that block's size in paragraphs; a request that fits would
// allocate. Every other function goes on to the kernel.
struct AllocatingDos {
  uint16_t largest = 0;
  int requests = 0;
  int allocations = 0;
  uint16_t requested = 0;

  void install(pc::Machine& m) {
    const pc::FarPtr kernel = m.vector(0x21);
    m.set_vector(0x21, m.add_rom_service([this, &m, kernel](pc::Regs& r) {
      if (r.ah() != 0x48) {
        const pc::FarPtr self = m.vector(0x21);
        m.set_vector(0x21, kernel);
        m.intr(0x21, r);
        m.set_vector(0x21, self);
        return;
      }
      ++requests;
      requested = r.bx;
      if (r.bx > largest) {
        r.cf = true;
        r.ax = 0x0008;
        r.bx = largest;
      } else {
        ++allocations;
        r.cf = false;
        r.ax = 0x9000;
      }
    }));
  }
};

TEST(FreeMemoryTest, PostsTheLargestBlockInBytesFromTheRefusedRequest) {
  const std::pair<uint16_t, double> cases[] = {
      {0x1234, 74560},
      {0x9FFF, 655344},  // beyond 16 bits as bytes
      {0x0000, 0},
  };
  for (const auto& [paragraphs, bytes] : cases) {
    Session s;
    AllocatingDos dos;
    dos.largest = paragraphs;
    dos.install(s.machine());
    const rt::Value v = s.call(extlib::FRE);
    EXPECT_EQ(v.number, bytes) << paragraphs;
    EXPECT_EQ(v.decimals, 0);
    EXPECT_EQ(dos.requests, 1);
    EXPECT_EQ(dos.requested, 0xFFFF) << "more paragraphs than exist below 1 MiB";
    EXPECT_EQ(dos.allocations, 0);
  }
}

}  // namespace
