#include <sys/stat.h>
#include <sys/xattr.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_run.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using support::run_program;

// A.TXT, B.TXT (read-only on the host), C.DAT, HID.TXT (hidden, in the host's DOS attribute), and a folder.
void make_folder(const support::TempDir& dir) {
  for (const char* name : {"A.TXT", "B.TXT", "C.DAT", "HID.TXT"})
    dir.write(name, "x");
  ASSERT_EQ(::chmod(dir.file("B.TXT").c_str(), 0444), 0);
  const char hidden[] = "0x22";
  ASSERT_EQ(::setxattr(dir.file("HID.TXT").c_str(), "user.DOSATTRIB", hidden, sizeof hidden - 1, 0), 0);
  dir.mkdir("SETUP");
  dir.write("SETUP/INSTALL.EXE", "x");
}

TEST(SearchEndToEnd, TheInstallerEnumeratesAndCountsOverAList) {
  support::TempDir dir;
  make_folder(dir);
  const auto r =
      run_program("tqinst", {"--drive", "C=" + dir.path()},
                  "? FINDFIRST(\"C:\\*.TXT Q:*.* SETUP\\*.EXE\", 0x21), FERROR()\n"
                  "? FINDNEXT(), FINDNEXT(), FINDNEXT(), FERROR()\n"
                  "? FILECOUNT(\"C:\\*.TXT Q:*.* SETUP\\*.EXE\", 0x21), FERROR()\n"
                  "? FILECOUNT(\"*.TXT;Q:*.*\"), FERROR()\n"
                  "? FILECOUNT(\"*.*\", 0x96), FILECOUNT(\"*.*\", 2), FILECOUNT(\"SETUP\\*.*\", 0x110)\n"
                  "? FINDFIRST(\"SETUP\\*.*\", 0x10), FINDNEXT(), FINDNEXT(), FINDFIRST(\"\")\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "A.TXT 0\n"
            "B.TXT INSTALL.EXE  0\n"
            "3 0\n"
            "1 15\n"
            "5 1 0\n"
            ". ..  \n");
  EXPECT_EQ(r.err, "");
}

TEST(SearchEndToEnd, UnderDos2TheCodeIsDosOwn) {
  support::TempDir dir;
  make_folder(dir);
  const auto r =
      run_program("tqinst", {"--machine", "xt", "--drive", "C=" + dir.path()},
                  "? FINDFIRST(\"Q:*.* *.DAT\"), FINDNEXT(), FILECOUNT(\"*.DAT NODIR\\*.*\"), FERROR()\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "C.DAT  1 3\n");
}

TEST(SearchEndToEnd, OnlyTheInstallerCarriesTheSearch) {
  for (const char* program : {"tarvofs", "tarvoadm", "tarvoma"}) {
    for (const char* call : {"FINDFIRST(\"*.*\")", "FINDNEXT()", "FILECOUNT(\"*.*\")"}) {
      SCOPED_TRACE(std::string(program) + " " + call);
      const auto r = run_program(program, {"--parent", "shell"}, std::string("? ") + call + "\n");
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.out, "");
      const std::string name(call, std::string(call).find('('));
      EXPECT_EQ(r.err, "line 1: undefined function " + name + "\n");
    }
  }
}

}  // namespace
