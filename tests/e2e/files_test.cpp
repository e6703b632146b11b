#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/program_run.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using support::run_program;

std::string read_source(const std::string& relative) {
  std::ifstream in(support::source_path(relative), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The example opens, writes, seeks, reads back, renames and erases a file; every program carries the
// functions it calls, and every DOS version gives the same codes for these failures.
TEST(FilesEndToEnd, TheExampleScriptOnADriveFolder) {
  const std::string script = read_source("examples/files.prg");
  ASSERT_FALSE(script.empty());
  const char* expected =
      "create 5 0\n"
      "write 28 0\n"
      "seek 8 0\n"
      "read 7 1250.00 0\n"
      "length 28 0\n"
      "close .T. 0\n"
      "close again .F. 6\n"
      "open to read 5 0\n"
      "read back 28 OPENING 1250.00;PAID 300.00; 0\n"
      "write refused 0 5\n"
      "close .T. 0\n"
      "rename .T. 0\n"
      "open old name -1 2\n"
      "erase .T. 0\n"
      "erase again .F. 2\n";
  for (const char* program : {"tarvofs", "tarvoadm", "tarvoma", "tqinst"}) {
    for (const char* dos : {"2.11", "3.30", "5.00"}) {
      SCOPED_TRACE(std::string(program) + " DOS " + dos);
      support::TempDir drive;
      const auto r =
          run_program(program, {"--parent", "shell", "--dos", dos, "--drive", "C=" + drive.path()}, script);
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.out, expected);
      EXPECT_TRUE(std::filesystem::is_empty(drive.path())) << "the file is erased at the end";
    }
  }
}

// What a program writes stays in the drive's folder after it ends, and the next run reads it.
TEST(FilesEndToEnd, DataOutlivesTheRun) {
  support::TempDir drive;
  const std::vector<std::string> args{"--drive", "C=" + drive.path()};
  auto r =
      run_program("tarvoma", args, "h := FCREATE(\"STATION.DAT\")\n? FWRITE(h, \"STATION 3\"), FCLOSE(h)\n");
  EXPECT_EQ(r.out, "9 .T.\n") << r.err;
  EXPECT_EQ(drive.read("STATION.DAT"), "STATION 3");
  r = run_program("tarvofs", args,
                  "h := FOPEN(\"station.dat\", 0)\nb := SPACE(20)\n? FREAD(h, @b, 20), b, HANDLES()\n");
  EXPECT_EQ(r.out, "9 STATION 3            14\n") << r.err;
}

TEST(FilesEndToEnd, EachProgramLacksTheFunctionsItDoesNotCarry) {
  const struct {
    const char* program;
    const char* function;
  } cases[] = {
      {"tarvofs", "FPROTECT"},  {"tarvofs", "FUNPROTECT"}, {"tarvoma", "FPROTECT"}, {"tarvoma", "FUNPROTECT"},
      {"tarvoadm", "FSETATTR"}, {"tqinst", "FSETATTR"},    {"tqinst", "FPROTECT"},  {"tqinst", "HANDLES"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.function);
    support::TempDir drive;
    const auto r = run_program(c.program, {"--drive", "C=" + drive.path()},
                               std::string("? ") + c.function + "(\"A.DAT\")\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string("line 1: undefined function ") + c.function + "\n");
  }
}

}  // namespace
