#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extlib/dirs/dirs.hpp"
#include "extlib/library.hpp"
#include "tests/extlib/dirs/dirs_fixture.hpp"

namespace {

using dirs_test::dos_chdir;
using dirs_test::dos_current_drive;
using dirs_test::dos_cwd;
using dirs_test::DosRecorder;
using dirs_test::last_error;
using dirs_test::place;
using dirs_test::TwoDrives;
using support::nil;
using support::num;
using support::Session;
using support::text;

// A code that no call below leaves, so that a routine which forgets to clear the last error shows.
constexpr uint16_t kStale = 99;

struct PathCase {
  const char* path;
  bool result;
  uint16_t code;
  const char* c_cwd;  // drive C's current directory afterwards, as function 47h gives it
  const char* d_cwd;
};

TEST(ChdirTest, ChangesToThePathBetweenLeadingBlanksAndTheFirstSpace) {
  const PathCase cases[] = {
      {"DATA", true, 0, "DATA", ""},
      {" \t \tDATA\\2024 and more", true, 0, "DATA\\2024", ""},
      {"\t\tDATA", true, 0, "DATA", ""},
      {"data\\2024", true, 0, "DATA\\2024", ""},
      {"D:\\WORK\\DEEP", true, 0, "", "WORK\\DEEP"},
      {"  d:work", true, 0, "", "WORK"},
      {"DATA\t2024", false, 3, "", ""},
      {"NOSUCH", false, 3, "", ""},
      {"LEDGER.DAT", false, 3, "", ""},
      {"Q:\\", false, 15, "", ""},
      {"", false, 3, "", ""},
      {" \t ", false, 3, "", ""},
  };
  TwoDrives drives;
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.path);
    Session s(drives.profile());
    s.lib().dos_error.last_code = kStale;
    const rt::Value v = s.call(extlib::CHDIR, {text(c.path)}, "CHDIR");
    EXPECT_EQ(rt::format_value(v), c.result ? ".T." : ".F.");
    EXPECT_EQ(last_error(s), c.code);
    EXPECT_EQ(dos_cwd(s, 'C'), c.c_cwd);
    EXPECT_EQ(dos_cwd(s, 'D'), c.d_cwd);
    EXPECT_EQ(dos_current_drive(s), 'C') << "a drive in the path is not selected";
  }
}

TEST(ChdirTest, TheVariablePassedByReferenceKeepsItsText) {
  TwoDrives drives;
  Session s(drives.profile());
  rt::Value path = rt::Value::of_text(" DATA 2024");
  EXPECT_EQ(rt::format_value(s.call(extlib::CHDIR, {support::ref(path)}, "CHDIR")), ".T.");
  EXPECT_EQ(path.text, " DATA 2024");
  EXPECT_EQ(dos_cwd(s, 'C'), "DATA");
}

TEST(ChdirTest, NoTextIsTheEmptyPath) {
  TwoDrives drives;
  Session s(drives.profile());
  DosRecorder dos(s);
  EXPECT_EQ(rt::format_value(s.call(extlib::CHDIR, {}, "CHDIR")), ".F.");
  EXPECT_EQ(rt::format_value(s.call(extlib::CHDIR, {num(12)}, "CHDIR")), ".F.");
  EXPECT_EQ(rt::format_value(s.call(extlib::CHDIR, {nil()}, "CHDIR")), ".F.");
  EXPECT_EQ(last_error(s), 3);
  EXPECT_EQ(dos.paths(), (std::vector<std::string>{"", "", ""}));
}

TEST(ChdirTest, SuccessClearsTheCodeOfAnEarlierFailure) {
  TwoDrives drives;
  Session s(drives.profile());
  EXPECT_EQ(rt::format_value(s.call(extlib::CHDIR, {text("NOSUCH")}, "CHDIR")), ".F.");
  EXPECT_EQ(last_error(s), 3);
  EXPECT_EQ(rt::format_value(s.call(extlib::CHDIR, {text("\\DATA")}, "CHDIR")), ".T.");
  EXPECT_EQ(last_error(s), 0);
}

TEST(ChdirTest, UnderDos2TheCodeIsDosOwn) {
  TwoDrives drives;
  pc::Profile p = drives.profile();
  p.dos_major = 2;
  p.dos_minor = 11;
  Session s(p);
  EXPECT_EQ(rt::format_value(s.call(extlib::CHDIR, {text("Q:\\DATA")}, "CHDIR")), ".F.");
  EXPECT_EQ(last_error(s), 15);
  EXPECT_EQ(s.lib().dos_error.error_class, 0);
}

TEST(MkdirTest, MakesThePathAfterLeadingSpacesUpToTheFirstSpace) {
  const struct {
    const char* path;
    bool result;
    uint16_t code;
    const char* dos_sees;
    const char* made;  // host folder that exists afterwards, or ""
  } cases[] = {
      {"NEW", true, 0, "NEW", "NEW"},
      {"   NEW2 junk", true, 0, "NEW2", "NEW2"},
      {"DATA\\2025", true, 0, "DATA\\2025", "DATA/2025"},
      {"d:\\WORK\\NEW", true, 0, "d:\\WORK\\NEW", ""},
      {"\tNEW", false, 3, "\tNEW", ""},
      {" \tNEW", false, 3, "\tNEW", ""},
      {"DATA", false, 5, "DATA", ""},
      {"LEDGER.DAT", false, 5, "LEDGER.DAT", ""},
      {"NOPE\\SUB", false, 3, "NOPE\\SUB", ""},
      {"Q:\\NEW", false, 15, "Q:\\NEW", ""},
      {"", false, 3, "", ""},
      {"   ", false, 3, "", ""},
  };
  TwoDrives drives;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Session s(drives.profile());
    DosRecorder dos(s);
    s.lib().dos_error.last_code = kStale;
    EXPECT_EQ(rt::format_value(s.call(extlib::MKDIR, {text(c.path)}, "MKDIR")), c.result ? ".T." : ".F.");
    EXPECT_EQ(last_error(s), c.code);
    ASSERT_FALSE(dos.calls().empty());
    EXPECT_EQ(dos.calls()[0].ah, 0x39);
    EXPECT_EQ(dos.paths(), (std::vector<std::string>{c.dos_sees}));
    if (*c.made != '\0') {
      EXPECT_TRUE(drives.c.exists(c.made));
    }
    EXPECT_EQ(dos_cwd(s, 'C'), "") << "making a directory does not enter it";
  }
  EXPECT_TRUE(drives.d.exists("WORK/NEW"));
  EXPECT_FALSE(drives.c.exists("NEW2 junk"));
}

TEST(MkdirTest, NoTextIsTheEmptyPath) {
  TwoDrives drives;
  Session s(drives.profile());
  DosRecorder dos(s);
  EXPECT_EQ(rt::format_value(s.call(extlib::MKDIR, {}, "MKDIR")), ".F.");
  EXPECT_EQ(rt::format_value(s.call(extlib::MKDIR, {support::logical(true)}, "MKDIR")), ".F.");
  EXPECT_EQ(last_error(s), 3);
  EXPECT_EQ(dos.paths(), (std::vector<std::string>{"", ""}));
}

TEST(IsdirTest, TellsExistingDirectoriesAndLeavesEveryCurrentDirectoryAsItWas) {
  const struct {
    const char* path;
    bool result;
    uint16_t code;
  } cases[] = {
      // C's current directory is DATA, D's is WORK.
      {"\\DATA", true, 0},
      {"  \\DATA\\2024 more", true, 0},
      {"2024", true, 0},
      {"\\", true, 0},
      {"..", true, 0},
      {"D:\\OTHER", true, 0},
      {"   d:DEEP", true, 0},
      {"d:\\", true, 0},
      {"\\LEDGER.DAT", false, 3},
      {"DATA", false, 3},
      {"D:\\NOSUCH", false, 3},
      {"\t2024", false, 3},
      {"\\DATA\t", false, 3},
      {"Q:\\", false, 15},
      {"", false, 3},
      {"  ", false, 3},
  };
  TwoDrives drives;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Session s(drives.profile());
    ASSERT_TRUE(dos_chdir(s, "C:\\DATA"));
    ASSERT_TRUE(dos_chdir(s, "D:\\WORK"));
    s.lib().dos_error.last_code = kStale;
    EXPECT_EQ(rt::format_value(s.call(extlib::ISDIR, {text(c.path)}, "ISDIR")), c.result ? ".T." : ".F.");
    EXPECT_EQ(last_error(s), c.code);
    EXPECT_EQ(dos_cwd(s, 'C'), "DATA");
    EXPECT_EQ(dos_cwd(s, 'D'), "WORK");
    EXPECT_EQ(dos_current_drive(s), 'C');
  }
}

TEST(IsdirTest, AsksTheTestedDriveForItsDirectoryAndNeverSelectsOne) {
  const struct {
    const char* path;
    const char* functions;
    uint8_t cwd_drive;  // DL of function 47h
    std::vector<std::string> paths;
  } cases[] = {
      {"DATA", "19 47 3B 3B", 3, {"DATA", "C:\\"}},
      {" d:\\WORK x", "47 3B 3B", 4, {"d:\\WORK", "D:\\WORK\\DEEP"}},
      {"D:\\NOSUCH", "47 3B 30 59", 4, {"D:\\NOSUCH"}},
      {"q:\\", "47 3B 30 59", 17, {"q:\\"}},
  };
  TwoDrives drives;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Session s(drives.profile());
    ASSERT_TRUE(dos_chdir(s, "D:\\WORK\\DEEP"));
    DosRecorder dos(s);
    s.call(extlib::ISDIR, {text(c.path)}, "ISDIR");
    EXPECT_EQ(dos.functions(), c.functions);
    for (const dirs_test::DosCall& call : dos.calls()) {
      if (call.ah == 0x47) {
        EXPECT_EQ(call.dl, c.cwd_drive);
      }
    }
    EXPECT_EQ(dos.paths(), c.paths);
  }
}

TEST(IsdirTest, TheDeepestDirectoryIsRestoredWhole) {
  // 63 characters, the most that DOS keeps as a current directory.
  const std::string deep = "ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEF.GH";
  ASSERT_EQ(deep.size(), 63u);
  TwoDrives drives;
  drives.d.mkdir("ABCDEFGH/ABCDEFGH/ABCDEFGH/ABCDEFGH/ABCDEFGH/ABCDEFGH/ABCDEF.GH");
  Session s(drives.profile());
  ASSERT_TRUE(dos_chdir(s, "D:\\" + deep));
  EXPECT_EQ(rt::format_value(s.call(extlib::ISDIR, {text("D:\\WORK")}, "ISDIR")), ".T.");
  EXPECT_EQ(dos_cwd(s, 'D'), deep);
  EXPECT_EQ(rt::format_value(s.call(extlib::CURDIR, {text("D")}, "CURDIR")), "D:\\" + deep);
}

TEST(IsdirTest, AnEmptyPathHasNoSecondCharacter) {
  // A colon right behind the terminator is no part of the text: the current drive is the one asked.
  TwoDrives drives;
  Session s(drives.profile());
  DosRecorder dos(s);
  EXPECT_EQ(extlib::dir_exists(s.lib(), place(s, std::string("\0:", 2))), 0);
  EXPECT_EQ(dos.functions(), "19 47 3B 30 59");
  EXPECT_EQ(dos.calls()[1].dl, 3);
  EXPECT_EQ(last_error(s), 3);
}

TEST(IsdirTest, NoTextIsTheEmptyPath) {
  TwoDrives drives;
  Session s(drives.profile());
  EXPECT_EQ(rt::format_value(s.call(extlib::ISDIR, {}, "ISDIR")), ".F.");
  EXPECT_EQ(last_error(s), 3);
  EXPECT_EQ(rt::format_value(s.call(extlib::ISDIR, {num(1)}, "ISDIR")), ".F.");
  EXPECT_EQ(last_error(s), 3);
}

}  // namespace
