#include <gtest/gtest.h>

#include <string>

#include "extlib/sysinfo/sysinfo.hpp"
#include "tests/support/program_run.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

TEST(SysinfoMachineOptionsTest, MachineOptionsReachTheQueries) {
  support::TempDir dir;
  const auto r = support::run_program(
      "tarvofs",
      {"--machine", "at", "--cpu", "80186", "--memory", "512", "--ems", "2048", "--printer", "2=38",
       "--printer", "3=C8", "--serial-ports", "3", "--com", "3=" + dir.file("com3"), "--com-timeout", "3=3"},
      "? CPUTYPE(), DOSVERS(), DOSMEM(), EXPMEM(), ISEMS()\n"
      "? ISPRINTER(), ISPRINTER(2), PRNSTATUS(2), PRNSTATUS(3)\n"
      "? COMOUT(\"ABCD\", 3), COMOUT(\"X\", 4), CHRFOUND(\"AB\", \"CAB\")\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "80186 3.30 512 32768 .T.\n.T. .F. 3 2\n.F. .F. .T.\n");
  EXPECT_EQ(dir.read("com3"), "AB");
}

TEST(SysinfoMachineOptionsTest, PresetsBringTheirExpandedMemory) {
  const std::pair<const char*, const char*> cases[] = {
      {"xt", "8086 2.11 0 .F.\n"},
      {"vga", "80386 5.00 0 .F.\n"},
      {"full", "80386 6.22 2048 .T.\n"},
  };
  for (const auto& [machine, expected] : cases) {
    const auto r = support::run_program("tarvoma", {"--machine", machine},
                                        "? CPUTYPE(), DOSVERS(), EXPMEM(), ISEMS()\n");
    EXPECT_EQ(r.out, expected) << machine << r.err;
  }
}

}  // namespace
