#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using support::run_program;

// The INT 33h lines of a trace file, as "AX=nnnn" of each call.
std::vector<std::string> mouse_calls(const std::string& trace) {
  std::vector<std::string> calls;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("INT 33h ", 0) == 0) calls.push_back(line.substr(8, 7));
  return calls;
}

// An installer screen: the cursor shown, a click tested on a cell, the wait for the button to be let go.
TEST(MouseEndToEnd, InstallerUsesTheMouse) {
  support::TempDir dir;
  const auto r = run_program("tqinst",
                             {"--mouse-states", "632,192,0;632,192,0;632,192,1;632,192,1;640,200,0;8,8,2",
                              "--trace", dir.file("trace")},
                             "? MOUSE(.T.), M_CSRON(), M_CSRON()\n"
                             "? M_REGION(24, 79, 24, 79)\n"
                             "? _ISBUTTON(1)\n"
                             "M_WAIT(1)\n"
                             "? _ISBUTTON(0), M_REGION(1, 1, 1, 1)\n"
                             "? M_CSROFF(), M_CSROFF()\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, ".T. .T. .T.\n.T.\n.T.\n.F. .T.\n.T. .T.\n");
  const std::vector<std::string> expected{"AX=0001", "AX=0003", "AX=0003", "AX=0003", "AX=0003",
                                          "AX=0003", "AX=0003", "AX=0003", "AX=0003", "AX=0002"};
  EXPECT_EQ(mouse_calls(dir.read("trace")), expected);
}

TEST(MouseEndToEnd, OnlyTheInstallerCarriesTheExtras) {
  for (const char* program : {"tarvofs", "tarvoadm", "tarvoma"}) {
    SCOPED_TRACE(program);
    const auto r = run_program(program, {}, "? MOUSE(.T.), M_CSROFF(), MOUSE(), M_CSROFF()\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, ".T. .T. .F. .F.\n");
    for (const char* name : {"M_CSRON", "M_REGION", "_ISBUTTON", "M_WAIT"}) {
      const auto u = run_program(program, {}, std::string(name) + "()\n");
      EXPECT_EQ(u.status, 1);
      EXPECT_EQ(u.err, std::string("line 1: undefined function ") + name + "\n");
    }
  }
}

// Without a driver every function answers at once, and INT 33h is never called.
TEST(MouseEndToEnd, MachinesWithoutAMouse) {
  const std::vector<std::vector<std::string>> machines{
      {"--no-mouse"}, {"--mouse-vector", "iret"}, {"--machine", "xt"}, {"--machine", "at"}};
  for (const std::vector<std::string>& machine : machines) {
    SCOPED_TRACE(machine.back());
    support::TempDir dir;
    std::vector<std::string> args = machine;
    args.insert(args.end(), {"--trace", dir.file("trace")});
    const auto r = run_program("tqinst", args,
                               "? MOUSE(.T.), M_CSRON(), M_REGION(), _ISBUTTON(0), M_CSROFF()\n"
                               "M_WAIT(0)\n"
                               "? \"done\"\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, ".F. .F. .F. .F. .F.\ndone\n");
    EXPECT_TRUE(mouse_calls(dir.read("trace")).empty());
  }
}

// The first test is kept: a driver that appears in the vector later is found only through MOUSE(.T.).
TEST(MouseEndToEnd, ADriverLoadedLaterNeedsMouseOn) {
  const auto r = run_program("tarvoma", {},
                             "off := PEEKW(0, 0xCC)\n"
                             "seg := PEEKW(0, 0xCE)\n"
                             "POKEW(0, 0xCC, 0)\n"
                             "POKEW(0, 0xCE, 0)\n"
                             "? M_CSROFF()\n"
                             "POKEW(0, 0xCC, off)\n"
                             "POKEW(0, 0xCE, seg)\n"
                             "? M_CSROFF()\n"
                             "? MOUSE(.T.), M_CSROFF()\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, ".F.\n.F.\n.T. .T.\n");
}

// In 40 columns a column is 16 of the driver's pixels on a VGA but stays 8 on a CGA.
TEST(MouseEndToEnd, ColumnsOfA40ColumnScreen) {
  const struct {
    std::vector<std::string> args;
    const char* out;
  } cases[] = {
      {{"--mode", "1", "--mouse-states", "632,0,0"}, ".T. .F.\n"},
      {{"--machine", "xt", "--mouse", "--mode", "1", "--mouse-states", "632,0,0"}, ".F. .T.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1]);
    const auto r = run_program("tqinst", c.args, "? M_REGION(0, 39, 0, 39), M_REGION(0, 79, 0, 79)\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
  }
}

}  // namespace
