#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.hpp"

namespace {

using support::lines_of;

// A fresh machine shows a blank screen: the header, 25 rows of 80 spaces, and 25 rows of attribute 07h.
TEST(Screen, DumpOfAFreshMachine) {
  struct Case {
    const char* program;
    std::vector<std::string> args;
    const char* header;
  };
  const Case cases[] = {
      {"tarvofs", {"--screen=dump"}, "screen 25 80 B800 0000"},
      {"tarvoadm", {"--screen=dump", "--machine", "xt"}, "screen 25 80 B800 0000"},
      {"tarvoma", {"--screen=dump", "--adapter", "mda"}, "screen 25 80 B000 0000"},
      {"tqinst", {"--screen=dump", "--page", "3"}, "screen 25 80 B800 3000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    const support::ProgramResult r = support::run_program(c.program, c.args, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 52u);
    EXPECT_EQ(lines[0], c.header);
    for (size_t i = 1; i <= 25; ++i)
      EXPECT_EQ(lines[i], std::string(80, ' ')) << i;
    EXPECT_EQ(lines[26], "attributes");
    std::string attributes;
    for (int k = 0; k < 80; ++k)
      attributes += "07";
    for (size_t i = 27; i <= 51; ++i)
      EXPECT_EQ(lines[i], attributes) << i;
  }
}

// What a script puts into video memory is what the screen shows.
TEST(Screen, TextShowsWhatTheScriptWrote) {
  const support::ProgramResult r =
      support::run_program("tarvoadm", {"--screen=text"}, "POKE(0xB800, 0, 0xC9)\nPOKE(0xB800, 162, 65)\n");
  EXPECT_EQ(r.status, 0);
  const std::vector<std::string> lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[0], "\u2554" + std::string(79, ' '));
  EXPECT_EQ(lines[1], " A" + std::string(78, ' '));
}

}  // namespace
