#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extlib/dirs/dirs.hpp"
#include "extlib/library.hpp"
#include "tests/extlib/dirs/dirs_fixture.hpp"

namespace {

using dirs_test::dos_chdir;
using dirs_test::dos_current_drive;
using dirs_test::DosRecorder;
using dirs_test::last_error;
using dirs_test::TwoDrives;
using support::nil;
using support::num;
using support::Session;
using support::text;

constexpr uint16_t kStale = 99;

// C at DATA\2024, D at WORK.
struct CurdirCase {
  std::vector<rt::Argument> args;
  const char* result;
  uint16_t code;
};

TEST(CurdirTest, GivesTheNamedDrivesDirectoryWithAnUpperCaseLetter) {
  const CurdirCase cases[] = {
      {{}, "C:\\DATA\\2024", 0},
      {{text("")}, "C:\\DATA\\2024", 0},
      {{text("c")}, "C:\\DATA\\2024", 0},
      {{text("d")}, "D:\\WORK", 0},
      {{text("  D:")}, "D:\\WORK", 0},
      {{text("DATA")}, "D:\\WORK", 0},  // a word names the drive of its first letter
      {{text("\td")}, "C:\\DATA\\2024", 0},
      {{text("1")}, "C:\\DATA\\2024", 0},
      {{num(4)}, "C:\\DATA\\2024", 0},
      {{nil()}, "C:\\DATA\\2024", 0},
      {{text("q")}, "", 15},
      {{text("Z")}, "", 15},
  };
  TwoDrives drives;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const CurdirCase& c = cases[i];
    SCOPED_TRACE("case " + std::to_string(i));
    Session s(drives.profile());
    ASSERT_TRUE(dos_chdir(s, "C:\\DATA\\2024"));
    ASSERT_TRUE(dos_chdir(s, "D:\\WORK"));
    s.lib().dos_error.last_code = kStale;
    std::vector<rt::Argument> args = c.args;
    const rt::Value v = s.call(extlib::CURDIR, args, "CURDIR");
    ASSERT_TRUE(v.is_text());
    EXPECT_EQ(v.text, c.result);
    EXPECT_EQ(last_error(s), c.code);
  }
}

TEST(CurdirTest, AtTheRootTheLetterColonAndBackslashAlone) {
  TwoDrives drives;
  Session s(drives.profile());
  EXPECT_EQ(s.call(extlib::CURDIR, {}, "CURDIR").text, "C:\\");
  EXPECT_EQ(s.call(extlib::CURDIR, {text("d")}, "CURDIR").text, "D:\\");
  // A failure leaves the empty text, and the next call's result owes nothing to it.
  EXPECT_EQ(s.call(extlib::CURDIR, {text("X")}, "CURDIR").text, "");
  EXPECT_EQ(s.call(extlib::CURDIR, {text("C")}, "CURDIR").text, "C:\\");
  EXPECT_EQ(last_error(s), 0);
}

TEST(CurdirTest, AsksTheCurrentDriveOnlyWhenTheTextNamesNone) {
  TwoDrives drives;
  Session s(drives.profile());
  DosRecorder dos(s);
  s.call(extlib::CURDIR, {}, "CURDIR");
  EXPECT_EQ(dos.functions(), "19 47");
  EXPECT_EQ(dos.calls()[1].dl, 3);
  dos.clear();
  s.call(extlib::CURDIR, {text("d")}, "CURDIR");
  EXPECT_EQ(dos.functions(), "47");
  EXPECT_EQ(dos.calls()[0].dl, 4);
}

TEST(CurdirTest, MissingDriveUnderEachDos) {
  for (const uint8_t major : {uint8_t{2}, uint8_t{3}, uint8_t{6}}) {
    SCOPED_TRACE(major);
    TwoDrives drives;
    pc::Profile p = drives.profile();
    p.dos_major = major;
    Session s(p);
    EXPECT_EQ(s.call(extlib::CURDIR, {text("E")}, "CURDIR").text, "");
    EXPECT_EQ(last_error(s), 15);
  }
}

TEST(CurdriveTest, TwoCharactersOfTheCurrentDrive) {
  TwoDrives drives;
  pc::Profile p = drives.profile();
  p.drives['Z'].host_dir = drives.d.path();
  Session s(p);
  for (const auto& [select, expected] :
       {std::pair{"", "C:"}, std::pair{"d", "D:"}, std::pair{"z", "Z:"}, std::pair{"c", "C:"}}) {
    SCOPED_TRACE(expected);
    ASSERT_EQ(rt::format_value(s.call(extlib::SETDRIVE, {text(select)}, "SETDRIVE")), ".T.");
    const rt::Value v = s.call(extlib::CURDRIVE, {}, "CURDRIVE");
    ASSERT_TRUE(v.is_text());
    EXPECT_EQ(v.text, expected);
  }
}

TEST(DiskspaceTest, FreeClustersTimesTheClusterSize) {
  const struct {
    pc::DriveGeometry geometry;
    int32_t free;
  } cases[] = {
      {{4, 512, 1000, 2000}, 2048000},
      {{1, 512, 0, 2000}, 0},
      {{64, 512, 65535, 65535}, 2147450880},  // the largest FAT cluster, 32 KiB, on a full count
      {{8, 4096, 65535, 65535}, 2147450880},
      {{128, 512, 10, 100}, 655360},           // 64 KiB clusters keep their size
      {{128, 512, 65535, 65535}, 2147483647},  // and the result is held to 31 bits
      {{255, 1024, 9000, 10000}, 2147483647},
      {{1, 65535, 65535, 65535}, 2147483647},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.free);
    TwoDrives drives;
    pc::Profile p = drives.profile();
    p.drives['D'].geometry = c.geometry;
    Session s(p);
    s.lib().dos_error.last_code = kStale;
    const rt::Value v = s.call(extlib::DISKSPACE, {text("d:")}, "DISKSPACE");
    ASSERT_TRUE(v.is_number());
    EXPECT_EQ(v.number, c.free);
    EXPECT_EQ(v.decimals, 0);
    EXPECT_EQ(last_error(s), 0);
  }
}

TEST(DiskspaceTest, TheDriveNamedOrTheCurrentOne) {
  TwoDrives drives;
  pc::Profile p = drives.profile();
  p.drives['C'].geometry = pc::DriveGeometry{2, 512, 100, 200};  // 102400
  p.drives['D'].geometry = pc::DriveGeometry{1, 512, 7, 200};    // 3584
  Session s(p);
  DosRecorder dos(s);
  const struct {
    std::vector<rt::Argument> args;
    double free;
    uint8_t dl;
  } cases[] = {
      {{}, 102400, 3},
      {{text("")}, 102400, 3},
      {{num(4)}, 102400, 3},
      {{nil()}, 102400, 3},
      {{text("  DATA")}, 3584, 4},
      {{text("\\")}, 102400, 3},
      {{text("c:\\x")}, 102400, 3},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE("case " + std::to_string(i));
    std::vector<rt::Argument> args = c.args;
    dos.clear();
    EXPECT_EQ(s.call(extlib::DISKSPACE, args, "DISKSPACE").number, c.free);
    ASSERT_FALSE(dos.calls().empty());
    EXPECT_EQ(dos.calls().back().ah, 0x36);
    EXPECT_EQ(dos.calls().back().dl, c.dl);
  }
}

TEST(DiskspaceTest, MissingDriveGivesMinusOneAndCode15) {
  for (const uint8_t major : {uint8_t{2}, uint8_t{5}}) {
    SCOPED_TRACE(major);
    TwoDrives drives;
    pc::Profile p = drives.profile();
    p.dos_major = major;
    Session s(p);
    // An earlier failure with another code: the record must come from this call.
    EXPECT_EQ(rt::format_value(s.call(extlib::CHDIR, {text("NOSUCH")}, "CHDIR")), ".F.");
    ASSERT_EQ(last_error(s), 3);
    const rt::Value v = s.call(extlib::DISKSPACE, {text("q")}, "DISKSPACE");
    EXPECT_EQ(v.number, -1);
    EXPECT_EQ(last_error(s), 15);
    EXPECT_GE(s.call(extlib::DISKSPACE, {}, "DISKSPACE").number, 0);
    EXPECT_EQ(last_error(s), 0);
  }
}

TEST(SetdriveTest, SelectsTheNamedDriveOrTheCurrentOneAgain) {
  const struct {
    std::vector<rt::Argument> args;
    bool result;
    char current;  // afterwards
    uint8_t dl;    // of function 0Eh
  } cases[] = {
      {{text("d")}, true, 'D', 3},   {{text("  D:\\")}, true, 'D', 3}, {{text("DATA")}, true, 'D', 3},
      {{text("")}, true, 'C', 2},    {{text("1")}, true, 'C', 2},      {{text("\\")}, true, 'C', 2},
      {{text("\td")}, true, 'C', 2}, {{text(" ")}, true, 'C', 2},      {{}, true, 'C', 2},
      {{num(3)}, true, 'C', 2},      {{text("q")}, false, 'C', 16},    {{text("Z:")}, false, 'C', 25},
      {{text("a")}, false, 'C', 0},
  };
  TwoDrives drives;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE("case " + std::to_string(i));
    Session s(drives.profile());
    DosRecorder dos(s);
    s.lib().dos_error.last_code = kStale;
    std::vector<rt::Argument> args = c.args;
    EXPECT_EQ(rt::format_value(s.call(extlib::SETDRIVE, args, "SETDRIVE")), c.result ? ".T." : ".F.");
    EXPECT_EQ(dos_current_drive(s), c.current);
    EXPECT_EQ(last_error(s), kStale) << "drive selection neither clears nor records";
    const std::string functions = dos.functions();
    EXPECT_EQ(functions.substr(functions.size() - 5), "0E 19");
    EXPECT_EQ(dos.calls()[dos.calls().size() - 2].dl, c.dl);
  }
}

TEST(SetdriveTest, TheLastErrorIsWhatTheCallBeforeLeft) {
  TwoDrives drives;
  Session s(drives.profile());
  EXPECT_EQ(rt::format_value(s.call(extlib::CHDIR, {text("NOSUCH")}, "CHDIR")), ".F.");
  EXPECT_EQ(rt::format_value(s.call(extlib::SETDRIVE, {text("d")}, "SETDRIVE")), ".T.");
  EXPECT_EQ(s.call(extlib::CURDRIVE, {}, "CURDRIVE").text, "D:");
  EXPECT_EQ(last_error(s), 3);
  EXPECT_EQ(rt::format_value(s.call(extlib::CHDIR, {text("WORK")}, "CHDIR")), ".T.");
  EXPECT_EQ(rt::format_value(s.call(extlib::SETDRIVE, {text("q")}, "SETDRIVE")), ".F.");
  EXPECT_EQ(s.call(extlib::CURDRIVE, {}, "CURDRIVE").text, "D:");
  EXPECT_EQ(last_error(s), 0);
  EXPECT_EQ(rt::format_value(s.call(extlib::CURDIR, {}, "CURDIR")), "D:\\WORK");
}

}  // namespace
