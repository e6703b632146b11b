#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.hpp"

namespace {

using support::lines_of;

std::string padded(const std::string& utf8_row, size_t cells_in_it) {
  return utf8_row + std::string(80 - cells_in_it, ' ');
}

// Every program carries BOX and SHADOWTYPE: a box with a shadow of chosen characters, on a VGA, on a CGA
// (the xt) and on an MDA, whose text memory is at B000h.
TEST(BoxEndToEnd, EveryProgramDrawsBoxesWithShadows) {
  struct Case {
    const char* program;
    std::vector<std::string> args;
    const char* header;
  };
  const Case cases[] = {
      {"tarvofs", {"--screen=dump"}, "screen 25 80 B800 0000"},
      {"tarvoadm", {"--screen=dump", "--machine", "xt"}, "screen 25 80 B800 0000"},
      {"tarvoma", {"--screen=dump", "--adapter", "mda"}, "screen 25 80 B000 0000"},
      {"tqinst", {"--screen=dump", "--machine", "at"}, "screen 25 80 B800 0000"},
  };
  const std::string script =
      "SHADOWTYPE(3, 0x70, CHR(176) + CHR(177))\n"
      "? BOX(1, 2, 3, 6, , 0x1F)\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    const support::ProgramResult r = support::run_program(c.program, c.args, script);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const std::vector<std::string> lines = lines_of(r.out);
    ASSERT_GE(lines.size(), 53u);
    EXPECT_EQ(lines[0], "NIL");
    EXPECT_EQ(lines[1], c.header);
    EXPECT_EQ(lines[2], std::string(80, ' '));
    EXPECT_EQ(lines[3], padded("  ┌───┐", 7));
    EXPECT_EQ(lines[4], padded("  │   │▒", 8));
    EXPECT_EQ(lines[5], padded("  └───┘▒", 8));
    EXPECT_EQ(lines[6], padded("   ░░░░▒", 8));
    EXPECT_EQ(lines[7], std::string(80, ' '));
    EXPECT_EQ(lines[27], "attributes");
    auto grey = [](int n) {
      std::string s;
      for (int i = 0; i < n; ++i)
        s += "07";
      return s;
    };
    EXPECT_EQ(lines[29], "0707" + std::string("1F1F1F1F1F") + grey(73));
    EXPECT_EQ(lines[30], "0707" + std::string("1F1F1F1F1F") + "70" + grey(72));
    EXPECT_EQ(lines[31], "0707" + std::string("1F1F1F1F1F") + "70" + grey(72));
    EXPECT_EQ(lines[32], "070707" + std::string("70707070") + "70" + grey(72));
  }
}

// The sample that `make run` shows: the desk and three panels, each with its shadow, then the hand-over.
TEST(BoxEndToEnd, StartUpSample) {
  std::ifstream in(support::source_path("examples/startup.prg"));
  ASSERT_TRUE(in.good());
  const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const support::ProgramResult r = support::run_program("tarvoma", {"--screen=dump"}, script);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 2u + 52u + 1u);
  EXPECT_EQ(lines[0], "TARVO start-up");
  EXPECT_EQ(lines[2], "screen 25 80 B800 0000");
  EXPECT_EQ(
      lines[3], "╔" + [] {
        std::string s;
        for (int i = 0; i < 78; ++i)
          s += "═";
        return s;
      }() + "╗");
  // Rows 12 and 13 (a row r is line 3 + r): the company panel's bottom edge with its grey shadow column, the
  // station panel's shadow of shade characters two columns wide.
  EXPECT_EQ(lines[15].substr(0, 3 * 6), "║░░░░░");
  EXPECT_NE(lines[15].find("└─────────────────────┘▓▓"), std::string::npos);
  EXPECT_NE(lines[16].find("┘░░░░░░░▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▓▓"), std::string::npos);
  // Row 14: the company panel's shadow row, grey on black under the desk's shade.
  const std::string& attributes14 = lines[29 + 14];
  EXPECT_EQ(attributes14.substr(0, 14), "17171717171717");
  EXPECT_EQ(attributes14.substr(14, 2 * 38), [] {
    std::string s;
    for (int i = 0; i < 38; ++i)
      s += "08";
    return s;
  }());
  EXPECT_EQ(lines.back(), "next: TARVOFS");
}

}  // namespace
