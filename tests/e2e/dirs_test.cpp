#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_run.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using support::run_program;
using support::TempDir;

TEST(DirsEndToEnd, TheInstallerMakesAndEntersItsFolderOnAnotherDrive) {
  TempDir c, d;
  c.mkdir("SETUP");
  const auto r =
      run_program("tqinst",
                  {"--drive", "C=" + c.path(), "--drive", "D=" + d.path(), "--drive-geometry",
                   "D=8,512,1234,5000", "--current-drive", "C"},
                  "? CURDRIVE(), CURDIR(), DISKSPACE(\"D\")\n"
                  "? ISDIR(\"D:\\TARVO\"), MKDIR(\"D:\\TARVO\"), ISDIR(\" d:\\TARVO\"), CURDIR(\"d\")\n"
                  "p := \"  TARVO  (data)\"\n"
                  "? SETDRIVE(\"d\"), CHDIR(p), \"[\" + p + \"]\", CURDIR(), CURDRIVE(), FERROR()\n"
                  "? MKDIR(\"\\TARVO\"), FERROR(), CURDIR(\"C\"), FERROR()\n"
                  "? CURDIR(\"q\"), FERROR(), DISKSPACE(\"Q\"), FERROR()\n"
                  "? SETDRIVE(\"Q\"), CURDRIVE(), FERROR()\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "C: C:\\ 5054464\n"
            ".F. .T. .T. D:\\\n"
            ".T. .T. [  TARVO  (data)] D:\\TARVO D: 0\n"
            ".F. 5 C:\\ 0\n"
            " 15 -1 15\n"
            ".F. D: 15\n");
  EXPECT_TRUE(d.exists("TARVO"));
}

TEST(DirsEndToEnd, UnderDos2TheCodesAreDosOwn) {
  TempDir c;
  const auto r =
      run_program("tarvofs", {"--machine", "xt", "--drive", "C=" + c.path()},
                  "? CURDIR(\"B\"), FERROR(), CHDIR(\"NOSUCH\"), FERROR(), DISKSPACE(\"b:\"), FERROR()\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, " 15 .F. 3 -1 15\n");
}

TEST(DirsEndToEnd, EachProgramLacksTheFunctionsItDoesNotCarry) {
  const struct {
    const char* program;
    std::vector<const char*> lacking;
  } cases[] = {
      {"tarvofs", {"ISDIR", "MKDIR"}},
      {"tarvoadm", {"CHDIR", "SETDRIVE", "ISDIR", "MKDIR"}},
      {"tarvoma", {"CURDIR", "CHDIR", "SETDRIVE", "ISDIR", "MKDIR"}},
  };
  TempDir c;
  for (const auto& p : {"tarvofs", "tarvoadm", "tarvoma", "tqinst"}) {
    SCOPED_TRACE(p);
    const auto r = run_program(p, {"--drive", "C=" + c.path(), "--drive-geometry", "C=1,512,3,9"},
                               "? CURDRIVE(), DISKSPACE()\n");
    EXPECT_EQ(r.out, "C: 1536\n");
  }
  for (const auto& c2 : cases) {
    for (const char* name : c2.lacking) {
      SCOPED_TRACE(std::string(c2.program) + " " + name);
      const auto r = run_program(c2.program, {"--drive", "C=" + c.path()}, std::string(name) + "(\"C\")\n");
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, std::string("line 1: undefined function ") + name + "\n");
    }
  }
}

}  // namespace
