#include <sys/statvfs.h>

#include <gtest/gtest.h>

#include "tests/pc/dos/dos_machine.hpp"

namespace {

using dostest::DosMachine;
using dostest::err;
using dostest::ok;
using dostest::Version;

class DosDirsTest : public ::testing::TestWithParam<Version> {
 protected:
  void SetUp() override {
    m.c.mkdir("SUB/DEEP");
    m.c.mkdir("lower");
    m.c.write("FILE.TXT", "x");
    m.d.mkdir("WORK");
  }
  uint8_t current_drive() {
    pc::Regs r;
    r.ax = 0x1900;
    return m.int21(r).al();
  }
  pc::Regs select(uint8_t drive) {
    pc::Regs r;
    r.ax = 0x0E00;
    r.dx = drive;
    return m.int21(r);
  }
  pc::Regs free_space(uint8_t drive) {
    pc::Regs r;
    r.ax = 0x3600;
    r.dx = drive;
    return m.int21(r);
  }
  std::string cwd(uint8_t drive) {
    std::string text;
    EXPECT_EQ(m.getcwd(drive, &text), ok(0x0100));
    return text;
  }

  DosMachine m{GetParam()};
};

TEST_P(DosDirsTest, SelectDriveIgnoresOneThatDoesNotExist) {
  EXPECT_EQ(current_drive(), 2);
  // The number of drive letters: at least 5 from DOS 3.0 on (LASTDRIVE=E), else the highest drive.
  const uint8_t letters = GetParam().major == 2 ? 4 : 5;
  EXPECT_EQ(select(3).al(), letters);
  EXPECT_EQ(current_drive(), 3);
  EXPECT_EQ(select(0).al(), letters);  // A: does not exist
  EXPECT_EQ(current_drive(), 3);
  EXPECT_EQ(select(25).al(), letters);
  EXPECT_EQ(current_drive(), 3);
  select(2);
  EXPECT_EQ(current_drive(), 2);
}

TEST_P(DosDirsTest, ChangeDirectoryAnswers) {
  struct Case {
    const char* path;
    dostest::Outcome want;
    const char* c_cwd;  // C:'s current directory afterwards
  };
  const Case cases[] = {
      {"SUB", ok(0x3B00), "SUB"},
      {"DEEP", ok(0x3B00), "SUB\\DEEP"},
      {"..", ok(0x3B00), "SUB"},
      {"..\\..\\..\\..", ok(0x3B00), ""},  // ".." at the root stays there
      {"\\sub\\deep\\", ok(0x3B00), "SUB\\DEEP"},
      {"/", ok(0x3B00), ""},
      {"lower", ok(0x3B00), "LOWER"},
      {"\\", ok(0x3B00), ""},
      {"MISSING", err(0x03), ""},
      {"FILE.TXT", err(0x03), ""},
      {"", err(0x03), ""},
      {"C:", err(0x03), ""},
      {"SUB\\*", err(0x03), ""},
      {"NUL", err(0x03), ""},
      {"Q:\\", err(0x0F), ""},
      {"C:SUB", ok(0x3B00), "SUB"},
      {"D:\\WORK", ok(0x3B00), "SUB"},  // D:'s own directory changes, the current drive stays C:
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m.chdir(c.path), c.want) << c.path;
    EXPECT_EQ(cwd(0), c.c_cwd) << c.path;
  }
  EXPECT_EQ(current_drive(), 2);
  EXPECT_EQ(cwd(4), "WORK");
  EXPECT_EQ(cwd(3), "SUB");
}

TEST_P(DosDirsTest, CurrentDirectoryStaysWithinSixtyFourBytes) {
  const std::string host = "DIRNAME1.EXT/DIRNAME2.EXT/DIRNAME3.EXT/DIRNAME4.EXT/DIRNAME5.EX";
  m.c.mkdir(host + "/X");
  std::string dos = host;
  for (char& ch : dos)
    if (ch == '/') ch = '\\';
  EXPECT_EQ(m.chdir(dos), ok(0x3B00));  // 63 characters: as many as DOS keeps
  EXPECT_EQ(cwd(0).size(), 63u);
  EXPECT_EQ(m.chdir("X"), err(0x03));
  EXPECT_EQ(m.mkdir("Y"), err(0x03));
  EXPECT_EQ(cwd(0), dos);
}

TEST_P(DosDirsTest, GetCurrentDirectory) {
  EXPECT_EQ(cwd(0), "");
  EXPECT_EQ(cwd(3), "");
  EXPECT_EQ(m.getcwd(1), err(0x0F));
  EXPECT_EQ(m.getcwd(27), err(0x0F));
  ASSERT_EQ(m.chdir("sub\\deep"), ok(0x3B00));
  EXPECT_EQ(cwd(0), "SUB\\DEEP");
  EXPECT_EQ(cwd(3), "SUB\\DEEP");
}

TEST_P(DosDirsTest, MakeDirectoryAnswers) {
  struct Case {
    const char* path;
    dostest::Outcome want;
  };
  const Case cases[] = {
      {"newdir", ok(0x3900)},         {"NEWDIR", err(0x05)}, {"FILE.TXT", err(0x05)}, {"SUB", err(0x05)},
      {"NODIR\\X", err(0x03)},        {"NEW*", err(0x03)},   {"A?", err(0x03)},       {"NUL", err(0x05)},
      {"SUB\\NUL", err(0x05)},        {".", err(0x05)},      {"", err(0x03)},         {"Q:\\X", err(0x0F)},
      {"SUB\\DEEP\\X.Y", ok(0x3900)}, {"a|b", err(0x03)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(m.mkdir(c.path), c.want) << c.path;
  EXPECT_TRUE(m.c.exists("NEWDIR"));  // DOS's upper case on the host
  EXPECT_TRUE(m.c.exists("SUB/DEEP/X.Y"));
}

TEST_P(DosDirsTest, FreeSpaceFromTheHost) {
  const pc::Regs r = free_space(0);
  EXPECT_FALSE(r.cf);
  EXPECT_EQ(r.cx, 512);
  EXPECT_GE(r.ax, 1);
  EXPECT_LE(r.ax, 64);
  EXPECT_LE(r.bx, r.dx);
  struct statvfs vfs {};
  ASSERT_EQ(::statvfs(m.c.path().c_str(), &vfs), 0);
  const uint64_t host_free = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  const uint64_t dos_free = static_cast<uint64_t>(r.ax) * r.bx * r.cx;
  const uint64_t cluster = static_cast<uint64_t>(r.ax) * r.cx;
  EXPECT_LE(dos_free, 2147450880u);
  constexpr uint64_t kSlack = 64 * 1024 * 1024;  // others write to the same disk meanwhile
  if (host_free < 2147450880u) {
    EXPECT_LE(dos_free, host_free + kSlack);
    EXPECT_GT(dos_free + cluster + kSlack, host_free);
  } else {
    EXPECT_EQ(r.bx, 65535u);
  }
}

TEST_P(DosDirsTest, FreeSpaceOfAMissingDriveIsFFFFWithoutCarry) {
  for (const uint8_t drive : std::initializer_list<uint8_t>{1, 5, 26, 27, 200}) {
    const pc::Regs r = free_space(drive);
    EXPECT_EQ(r.ax, 0xFFFF) << int(drive);
    EXPECT_FALSE(r.cf) << int(drive);
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, DosDirsTest, ::testing::Values(Version{2, 11}, Version{5, 0}),
                         [](const auto& p) { return dostest::version_name(p.param); });

TEST(DosDirsGeometryTest, SetGeometryIsReportedAsItStands) {
  DosMachine m({5, 0}, [](pc::Profile& p) {
    p.drives['C'].geometry = pc::DriveGeometry{4, 512, 1000, 30000};
    p.drives['D'].geometry = pc::DriveGeometry{128, 512, 65535, 65535};  // clusters of 64 KiB
  });
  pc::Regs r;
  r.ax = 0x3600;
  r.dx = 3;
  r = m.int21(r);
  EXPECT_EQ(r.ax, 4);
  EXPECT_EQ(r.bx, 1000);
  EXPECT_EQ(r.cx, 512);
  EXPECT_EQ(r.dx, 30000);
  r = {};
  r.ax = 0x3600;
  r.dx = 4;
  r = m.int21(r);
  EXPECT_EQ(r.ax, 128);
  EXPECT_EQ(r.bx, 65535);
  EXPECT_EQ(r.cx, 512);
  EXPECT_EQ(r.dx, 65535);
}

TEST(DosDirsGeometryTest, DriveLettersCountTheHighestDrive) {
  support::TempDir h;
  DosMachine m({5, 0}, [&](pc::Profile& p) { p.drives['H'].host_dir = h.path(); });
  pc::Regs r;
  r.ax = 0x0E00;
  r.dx = 7;
  EXPECT_EQ(m.int21(r).al(), 8);
  r.ax = 0x1900;
  EXPECT_EQ(m.int21(r).al(), 7);
}

}  // namespace
