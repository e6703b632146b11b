#include <gtest/gtest.h>

#include "tests/pc/dos/dos_machine.hpp"

namespace {

using dostest::DosMachine;
using dostest::err;
using dostest::ok;

TEST(DosVersionTest, VersionOfTheProfile) {
  struct Case {
    uint8_t major, minor;
    uint16_t ax;
  };
  const Case cases[] = {{2, 0, 0x0002}, {2, 11, 0x0B02}, {3, 30, 0x1E03}, {5, 0, 0x0005}, {6, 22, 0x1606}};
  for (const Case& c : cases) {
    DosMachine m({c.major, c.minor});
    pc::Regs r;
    r.ax = 0x3000;
    EXPECT_EQ(m.int21(r).ax, c.ax) << int(c.major) << "." << int(c.minor);
  }
}

TEST(DosVersionTest, FunctionsThisDosLacksAnswerAlZero) {
  DosMachine m({5, 0});
  for (const uint8_t ah : std::initializer_list<uint8_t>{0x00, 0x3A, 0x49, 0x5B, 0x6C, 0xFF}) {
    pc::Regs r;
    r.ax = static_cast<uint16_t>((ah << 8) | 0x77);
    r.bx = 0x1234;
    r.cf = true;
    const pc::Regs out = m.int21(r);
    EXPECT_EQ(out.ax, static_cast<uint16_t>(ah << 8)) << int(ah);
    EXPECT_EQ(out.bx, 0x1234) << int(ah);
    EXPECT_TRUE(out.cf) << int(ah);
  }
}

TEST(DosVersionTest, GetVectorReadsTheTable) {
  DosMachine m({5, 0});
  m.pc->machine().set_vector(0x67, {0x1234, 0x5678});
  pc::Regs r;
  r.ax = 0x3567;
  r = m.int21(r);
  EXPECT_EQ(r.es, 0x1234);
  EXPECT_EQ(r.bx, 0x5678);
}

// Class, action and locus per code, from DOS 3.0 on.
TEST(DosExtendedErrorTest, ClassActionAndLocusPerCode) {
  DosMachine m({5, 0});
  m.c.write("RO.TXT", "x");
  ::chmod(m.c.file("RO.TXT").c_str(), 0444);
  struct Case {
    const char* what;
    std::function<dostest::Outcome()> fail;
    uint16_t ax;
    uint16_t bx;  // class, action
    uint8_t ch;   // locus
  };
  const Case cases[] = {
      {"file not found", [&] { return m.open("MISSING.TXT", 0); }, 0x02, 0x0803, 0x02},
      {"path not found", [&] { return m.open("NODIR\\X.TXT", 0); }, 0x03, 0x0803, 0x02},
      {"access denied", [&] { return m.open("RO.TXT", 2); }, 0x05, 0x0303, 0x02},
      {"invalid handle", [&] { return m.close(19); }, 0x06, 0x0704, 0x01},
      {"invalid drive", [&] { return m.getcwd(9); }, 0x0F, 0x0803, 0x02},
      {"invalid access code", [&] { return m.open("RO.TXT", 5); }, 0x0C, 0x0704, 0x01},
      {"invalid function", [&] { return m.seek(0, 9, 0); }, 0x01, 0x0704, 0x01},
      {"not same device", [&] { return m.rename("RO.TXT", "D:X"); }, 0x11, 0x0D03, 0x02},
  };
  for (const Case& c : cases) {
    const dostest::Outcome o = c.fail();
    EXPECT_EQ(o, err(c.ax)) << c.what;
    // A successful call in between changes nothing.
    pc::Regs v;
    v.ax = 0x3000;
    m.int21(v);
    EXPECT_EQ(m.open("NUL", 0), ok(5));
    m.close(5);
    const pc::Regs e = m.extended_error();
    EXPECT_EQ(e.ax, c.ax) << c.what;
    EXPECT_EQ(e.bx, c.bx) << c.what;
    EXPECT_EQ(e.ch(), c.ch) << c.what;
  }
}

TEST(DosExtendedErrorTest, OtherFailuresRecorded) {
  DosMachine m({3, 30});
  pc::Regs r;
  r.ax = 0x3600;
  r.dx = 9;
  m.int21(r);  // free space of a missing drive
  pc::Regs e = m.extended_error();
  EXPECT_EQ(e.ax, 0x0F);
  EXPECT_EQ(e.bx, 0x0803);
  r = {};
  r.ax = 0x4800;
  r.bx = 0xFFFF;
  m.int21(r);
  e = m.extended_error();
  EXPECT_EQ(e.ax, 0x08);
  EXPECT_EQ(e.bx, 0x0104);
  EXPECT_EQ(e.ch(), 0x05);  // memory
  r = {};
  r.ax = 0x4F00;
  m.int21(r);
  EXPECT_EQ(m.extended_error().ax, 0x12);
}

TEST(DosExtendedErrorTest, NoneUnderDos2) {
  DosMachine m({2, 11});
  EXPECT_EQ(m.open("MISSING.TXT", 0), err(0x02));
  pc::Regs r;
  r.ax = 0x5900;
  r.bx = 0x4321;
  r.cx = 0x8765;
  const pc::Regs out = m.int21(r);
  EXPECT_EQ(out.ax, 0x5900);  // a function DOS 2 lacks
  EXPECT_EQ(out.bx, 0x4321);
  EXPECT_EQ(out.cx, 0x8765);
}

TEST(DosExtendedErrorTest, NothingFailedYet) {
  DosMachine m({5, 0});
  const pc::Regs e = m.extended_error();
  EXPECT_EQ(e.ax, 0);
  EXPECT_EQ(e.bx, 0);
}

TEST(DosMemoryTest, RequestTooLargeGivesTheLargestBlock) {
  struct Case {
    std::optional<uint32_t> free_block;
    uint16_t paragraphs;
  };
  // By default DOS's free memory runs from 9000h to the end of 640 KiB.
  const Case cases[] = {{std::nullopt, 0x1000}, {100000, 6250}, {100007, 6250}, {0, 0}, {655360, 40960}};
  for (const Case& c : cases) {
    DosMachine m({5, 0}, [&](pc::Profile& p) { p.free_block = c.free_block; });
    pc::Regs r;
    r.ax = 0x4800;
    r.bx = 0xFFFF;
    r = m.int21(r);
    EXPECT_TRUE(r.cf);
    EXPECT_EQ(r.ax, 0x08);
    EXPECT_EQ(r.bx, c.paragraphs);
  }
}

TEST(DosMemoryTest, AllocationsSplitTheArena) {
  DosMachine m({5, 0}, [](pc::Profile& p) { p.free_block = 1000 * 16; });
  auto allocate = [&](uint16_t paragraphs) {
    pc::Regs r;
    r.ax = 0x4800;
    r.bx = paragraphs;
    r = m.int21(r);
    return std::pair<dostest::Outcome, uint16_t>{{r.cf, r.ax}, r.bx};
  };
  EXPECT_EQ(allocate(100).first, ok(0x9001));
  EXPECT_EQ(allocate(900),
            (std::pair<dostest::Outcome, uint16_t>{err(0x08), 899}));  // a control block is used
  EXPECT_EQ(allocate(899).first, ok(0x9066));
  EXPECT_EQ(allocate(1), (std::pair<dostest::Outcome, uint16_t>{err(0x08), 0}));
}

TEST(DosConsoleTest, DirectInputWithoutWaiting) {
  DosMachine m({5, 0}, [](pc::Profile& p) { p.keys = {{'a', 0x1E}, {0, 0x3B}, {'\r', 0x1C}}; });
  auto key = [&] {
    pc::Regs r;
    r.ax = 0x0600;
    r.dx = 0x00FF;
    r = m.int21(r);
    return std::pair<bool, uint8_t>{r.zf, r.al()};
  };
  EXPECT_EQ(key(), (std::pair<bool, uint8_t>{false, 'a'}));
  EXPECT_EQ(key(), (std::pair<bool, uint8_t>{false, 0x00}));  // F1: 0, then its scan code
  EXPECT_EQ(key(), (std::pair<bool, uint8_t>{false, 0x3B}));
  EXPECT_EQ(key(), (std::pair<bool, uint8_t>{false, '\r'}));
  EXPECT_EQ(key(), (std::pair<bool, uint8_t>{true, 0x00}));
  EXPECT_EQ(key(), (std::pair<bool, uint8_t>{true, 0x00}));
}

}  // namespace
