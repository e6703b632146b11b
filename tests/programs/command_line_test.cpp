#include <gtest/gtest.h>

#include "tests/support/program_run.hpp"

namespace {

using support::run_program;

TEST(CommandLineTest, PrintsWhatTheScriptAsks) {
  const auto r = run_program("tarvofs", {}, "? CHR(65) + \"B\", 2.9, -3, .T., NIL, {1, \"A\"}\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "AB 2.9 -3 .T. NIL {1, A}\n");
  EXPECT_EQ(r.err, "");
}

TEST(CommandLineTest, UsageErrorsNameTheOptionAndExitWith2) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--dos", "7.00"}, "--dos"},
      {{"--dos", "3"}, "--dos"},
      {{"--machine", "ps2"}, "--machine"},
      {{"--cpu", "68000"}, "--cpu"},
      {{"--adapter", "hercules"}, "--adapter"},
      {{"--rows", "0"}, "--rows"},
      {{"--printer", "4=90"}, "--printer"},
      {{"--drive", "D=/no/such/folder"}, "--drive"},
      {{"--current-drive", "Q"}, "--current-drive"},
      {{"--screen=colour"}, "--screen"},
      {{"--keys", "\\q"}, "--keys"},
      {{"--mouse-states", "1,2"}, "--mouse-states"},
      {{"--drive-geometry", "C=65535,512,10,10"}, "--drive-geometry"},
      {{"--drive-geometry", "C=4,0,10,10"}, "--drive-geometry"},
      {{"--bogus"}, "--bogus"},
  };
  for (const auto& [args, option] : cases) {
    const auto r = run_program("tarvoadm", args, "? 1\n");
    EXPECT_EQ(r.status, 2) << option;
    EXPECT_NE(r.err.find(option), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << option;
  }
}

TEST(CommandLineTest, UnreadableScriptIsAUsageError) {
  const auto r = run_program("tqinst", {"/no/such/script.prg"}, "");
  EXPECT_EQ(r.status, 2);
}

TEST(CommandLineTest, RunTimeErrorsExitWith1) {
  const auto r = run_program("tarvoma", {}, "? 1\nNOSUCH()\n? 2\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "1\n");
  EXPECT_EQ(r.err, "line 2: undefined function NOSUCH\n");
}

TEST(CommandLineTest, HelpListsTheMachineOptions) {
  const auto r = run_program("tarvofs", {"--help"}, "");
  EXPECT_EQ(r.status, 0);
  for (const char* option : {"--machine", "--drive", "--screen", "--trace", "--keys"}) {
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
  }
}

}  // namespace
