#include <gtest/gtest.h>

#include "tests/extlib/files/files_session.hpp"

namespace {

using files_test::FilesByVersion;
using files_test::FilesSession;
using support::nil;
using support::num;
using support::text;

// Each seek from a ten-byte file, the position one byte in.
TEST(SeekTest, OriginsOffsetsAndDefaults) {
  struct Case {
    std::vector<rt::Argument> rest;  // behind the handle
    double result;
    double ferror;
  };
  const Case cases[] = {
      {{num(0), num(2)}, 10, 0},  // the length
      {{num(-3), num(2)}, 7, 0},
      {{num(4)}, 4, 0},  // origin 0 by default
      {{num(4), num(1)}, 5, 0},
      {{num(70000)}, 70000, 0},  // beyond the end, as DOS allows
      {{num(4), nil()}, 4, 0},
      {{num(4), text("2")}, 4, 0},  // not numeric: origin 0
      {{num(0), num(258)}, 10, 0},  // only the low byte is the origin
      {{num(0), num(3)}, -1, 1},    // invalid function
      {{num(0), num(-1)}, -1, 1},   // origin FFh
      {{}, 0, 0},                   // offset 0 from the start
      {{num(2.9)}, 2, 0},           // the fraction dropped
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(i++);
    FilesSession s;
    s.c_dir().write("F.DAT", "0123456789");
    const double h = s.open("F.DAT");
    ASSERT_EQ(s.number(extlib::FSEEK, {num(h), num(1)}, "FSEEK"), 1);
    std::vector<rt::Argument> args{num(h)};
    args.insert(args.end(), c.rest.begin(), c.rest.end());
    EXPECT_EQ(s.number(extlib::FSEEK, args, "FSEEK"), c.result);
    EXPECT_EQ(s.ferror(), c.ferror);
  }
}

// CX:DX carries the offset, DX:AX the position, high words first.
TEST(SeekTest, TheOffsetAndThePositionAreSplitIntoWords) {
  FilesSession s;
  s.c_dir().write("F.DAT", "0123456789");
  const double h = s.open("F.DAT");
  s.trace();
  EXPECT_EQ(s.number(extlib::FSEEK, {num(h), num(0x12345), num(1)}, "FSEEK"), 0x12345);
  const pc::TraceEvent& e = s.machine().trace().events().at(0);
  EXPECT_EQ(e.before.ax, 0x4201);
  EXPECT_EQ(e.before.bx, 5);
  EXPECT_EQ(e.before.cx, 0x0001);
  EXPECT_EQ(e.before.dx, 0x2345);
  EXPECT_EQ(e.after.dx, 0x0001);
  EXPECT_EQ(e.after.ax, 0x2345);
}

// DOS's 32-bit arithmetic takes a position before the start without complaint; the position that results
// has bit 31 set and reaches the compiled code as a negative number, here the same -1 as a failure, told
// apart only by FERROR.
TEST(SeekTest, APositionBeforeTheStartIsDosOwnWrapAround) {
  FilesSession s;
  s.c_dir().write("F.DAT", "0123456789");
  const double h = s.open("F.DAT");
  EXPECT_EQ(s.number(extlib::FSEEK, {num(h), num(-1)}, "FSEEK"), -1);
  EXPECT_EQ(s.ferror(), 0);
  EXPECT_EQ(s.number(extlib::FSEEK, {num(h), num(-20), num(2)}, "FSEEK"), -10);
  EXPECT_EQ(s.ferror(), 0);
}

TEST_P(FilesByVersion, SeekAndCloseOnAHandleThatIsNotOpen) {
  EXPECT_EQ(s.number(extlib::FSEEK, {num(9), num(0)}, "FSEEK"), -1);
  EXPECT_EQ(s.ferror(), 6);
  s.c_dir().write("F.DAT", "x");
  const double h = s.open("F.DAT");
  EXPECT_TRUE(s.logical(extlib::FCLOSE, {num(h)}, "FCLOSE"));
  EXPECT_EQ(s.ferror(), 0);
  EXPECT_FALSE(s.logical(extlib::FCLOSE, {num(h)}, "FCLOSE"));
  EXPECT_EQ(s.ferror(), 6);
  EXPECT_FALSE(s.logical(extlib::FCLOSE, {num(-1)}, "FCLOSE")) << "handle FFFFh";
  EXPECT_EQ(s.ferror(), 6);
}

// A missing handle reads as 0: the call acts on the standard input, which DOS closes like any handle, so
// the next open gets handle 0.
TEST(CloseTest, AMissingHandleIsTheStandardInput) {
  FilesSession s;
  s.trace();
  EXPECT_TRUE(s.logical(extlib::FCLOSE, {}, "FCLOSE"));
  EXPECT_EQ(s.machine().trace().events().at(0).before.bx, 0);
  s.c_dir().write("F.DAT", "x");
  EXPECT_EQ(s.open("F.DAT"), 0);
}

}  // namespace
