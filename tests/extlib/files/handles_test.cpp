#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/extlib/files/files_session.hpp"

namespace {

using files_test::FilesByVersion;
using files_test::FilesSession;
using support::num;
using support::text;

// A fresh program has 20 handles, 5 of them taken by the standard devices.
TEST_P(FilesByVersion, FifteenFreeOnAFreshProgramAndAllFifteenStillOpen) {
  EXPECT_EQ(s.number(extlib::HANDLES, {}, "HANDLES"), 15);
  for (int i = 0; i < 15; ++i) {
    const std::string name = "F" + std::to_string(i) + ".DAT";
    s.c_dir().write(name, "x");
    EXPECT_EQ(s.open(name), 5 + i) << name;
  }
  s.c_dir().write("ONEMORE.DAT", "x");
  EXPECT_EQ(s.open("ONEMORE.DAT"), -1);
  EXPECT_EQ(s.ferror(), 4);
  EXPECT_EQ(s.number(extlib::HANDLES, {}, "HANDLES"), 0);
  EXPECT_TRUE(s.logical(extlib::FCLOSE, {num(9)}, "FCLOSE"));
  EXPECT_EQ(s.number(extlib::HANDLES, {}, "HANDLES"), 1);
}

// The count opens "nul" for reading until DOS refuses, then closes the handles, the last opened first.
// The refusal is not recorded: the code of the program's last file call stays, and DOS is not asked for
// its extended error.
TEST_P(FilesByVersion, TheCountOpensNulAndClosesInReverseWithoutTouchingTheCode) {
  s.c_dir().write("A.DAT", "x");
  ASSERT_EQ(s.open("A.DAT"), 5);
  EXPECT_EQ(s.open("MISSING.DAT"), -1);
  s.trace().clear();
  EXPECT_EQ(s.number(extlib::HANDLES, {}, "HANDLES"), 14);
  EXPECT_EQ(s.ferror(), 2);
  std::vector<uint16_t> opened, closed;
  for (const pc::TraceEvent& e : s.machine().trace().events()) {
    ASSERT_EQ(e.vector, 0x21);
    if (e.before.ah() == 0x3D) {
      EXPECT_EQ(e.before.ax, 0x3D00);
      EXPECT_EQ(s.memory().cstring({e.before.ds, e.before.dx}), "nul");
      if (!e.after.cf) opened.push_back(e.after.ax);
    } else {
      ASSERT_EQ(e.before.ah(), 0x3E);
      closed.push_back(e.before.bx);
    }
  }
  EXPECT_EQ(opened, (std::vector<uint16_t>{6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
  EXPECT_EQ(closed, (std::vector<uint16_t>{19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6}));
  EXPECT_EQ(s.machine().trace().count(0x21, 0x3D), 15u) << "14 opens and the one refused";
}

// A DOS with handles to spare: the count stops at 255 opens, each closed again.
TEST(HandlesTest, NeverCountsMoreThan255) {
  FilesSession s;
  int opens = 0;
  std::vector<uint16_t> closed;
  s.spy([&](pc::Regs& r) {
    if (r.ah() == 0x3D) {
      r.ax = static_cast<uint16_t>(1000 + opens++);
      r.cf = false;
      return true;
    }
    if (r.ah() == 0x3E) {
      closed.push_back(r.bx);
      r.cf = false;
      return true;
    }
    return false;
  });
  s.lib().dos_error.last_code = 7;
  EXPECT_EQ(s.number(extlib::HANDLES, {}, "HANDLES"), 255);
  EXPECT_EQ(opens, 255);
  ASSERT_EQ(closed.size(), 255u);
  EXPECT_EQ(closed.front(), 1254);
  EXPECT_EQ(closed.back(), 1000);
  EXPECT_EQ(s.ferror(), 7);
}

TEST(HandlesTest, NoneFreeGivesZero) {
  FilesSession s;
  for (int i = 0; i < 15; ++i)
    ASSERT_GE(s.number(extlib::FOPEN, {text("NUL")}, "FOPEN"), 5);
  s.trace();
  EXPECT_EQ(s.number(extlib::HANDLES, {}, "HANDLES"), 0);
  EXPECT_EQ(s.machine().trace().count(0x21, 0x3E), 0u);
}

}  // namespace
