#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/program_run.hpp"

namespace {

using support::run_program;

TEST(HandoverEndToEnd, TheStartUpProgramHandsOverToTheMainProgram) {
  const auto r = run_program("tarvoma", {}, "SETPROG(\"TARVOFS /C1\")\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "next: TARVOFS /C1\n");
  EXPECT_EQ(r.err, "");
}

TEST(HandoverEndToEnd, TheLastCallDecidesAndItsLineComesLast) {
  const auto r = run_program("tarvofs", {},
                             "? SETPROG(\"TARVOADM /REINDEX\")\n"
                             "? SETPROG(\"TARVOMA\"), PEEK(LAUNCHER(), 128)\n"
                             "? \"done\"\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, ".T.\n.T. 7\ndone\nnext: TARVOMA\n");
}

TEST(HandoverEndToEnd, NoNextLineWithoutACommandForTheLauncher) {
  const struct {
    const char* program;
    std::vector<std::string> args;
    const char* script;
    const char* out;
  } cases[] = {
      {"tarvoma", {"--parent", "shell"}, "? SETPROG(\"TARVOFS\"), LAUNCHER()\n", ".F. 0\n"},
      {"tarvofs", {"--dos", "2.11"}, "? SETPROG(\"TARVOMA\")\n", ".F.\n"},
      {"tarvofs", {"--machine", "xt"}, "? SETPROG(\"TARVOMA\")\n", ".F.\n"},
      {"tarvoma", {}, "? SETPROG(), SETPROG(12)\n", ".T. .T.\n"},
      {"tarvoma", {}, "? SETPROG(\"\")\n", ".T.\n"},
      {"tarvofs", {}, "? 1\n", "1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.script);
    const auto r = run_program(c.program, c.args, c.script);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
  }
}

TEST(HandoverEndToEnd, TheLauncherActsOnTheBlockHoweverTheProgramEnded) {
  const auto r = run_program("tarvoma", {}, "SETPROG(\"TARVOFS\")\nNOSUCH()\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "next: TARVOFS\n");
  EXPECT_EQ(r.err, "line 2: undefined function NOSUCH\n");
}

TEST(HandoverEndToEnd, OnlyTheMainAndStartUpProgramsCarrySetprog) {
  for (const char* program : {"tarvoadm", "tqinst"}) {
    SCOPED_TRACE(program);
    const auto r = run_program(program, {"--parent", "launcher"}, "SETPROG(\"TARVOFS\")\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "line 1: undefined function SETPROG\n");
  }
}

TEST(HandoverEndToEnd, LauncherNamesTheBlockOnlyUnderTheLauncher) {
  const struct {
    const char* program;
    std::vector<std::string> args;
    const char* out;
  } cases[] = {
      {"tarvofs", {}, "1088 0\n"},
      {"tarvoadm", {}, "0 0\n"},
      {"tarvoadm", {"--parent", "launcher"}, "1088 0\n"},
      {"tqinst", {}, "0 0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    const auto r = run_program(c.program, c.args, "? LAUNCHER(), PEEK(LAUNCHER(), 128)\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
  }
}

}  // namespace
