#include <gtest/gtest.h>

#include <string>

#include "extlib/sysinfo/sysinfo.hpp"
#include "programs/tarvoadm/tarvoadm.hpp"
#include "programs/tarvofs/tarvofs.hpp"
#include "programs/tarvoma/tarvoma.hpp"
#include "programs/tqinst/tqinst.hpp"
#include "tests/support/program_run.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

struct Function {
  const char* name;
  void (*fn)(extlib::Library&);
  bool in_fs, in_adm, in_ma, in_inst;
};

const Function kFunctions[] = {
    {"DOSVERS", &extlib::DOSVERS, true, true, true, true},
    {"CPUTYPE", &extlib::CPUTYPE, true, true, true, false},
    {"DOSMEM", &extlib::DOSMEM, true, true, true, false},
    {"FRE", &extlib::FRE, true, true, true, false},
    {"EXPMEM", &extlib::EXPMEM, true, true, true, false},
    {"ISEMS", &extlib::ISEMS, true, true, true, false},
    {"ISPRINTER", &extlib::ISPRINTER, true, true, true, false},
    {"COMOUT", &extlib::COMOUT, true, true, true, false},
    {"PRNSTATUS", &extlib::PRNSTATUS, true, true, false, false},
    {"CHRFOUND", &extlib::CHRFOUND, true, true, false, false},
};

// The function a program's symbol table links to the name, or null.
void (*linked(const programs::ProgramDefinition& program, const std::string& name))(extlib::Library&) {
  for (const programs::CallableEntry& e : program.symbols) {
    if (name == e.name) return e.fn;
  }
  return nullptr;
}

TEST(ProgramsTest, EachProgramCarriesExactlyItsSystemAndDeviceFunctions) {
  for (const Function& f : kFunctions) {
    const std::pair<const programs::ProgramDefinition&, bool> programs_and_presence[] = {
        {programs::tarvofs(), f.in_fs},
        {programs::tarvoadm(), f.in_adm},
        {programs::tarvoma(), f.in_ma},
        {programs::tqinst(), f.in_inst},
    };
    for (const auto& [program, carried] : programs_and_presence) {
      EXPECT_EQ(linked(program, f.name), carried ? f.fn : nullptr) << program.image.name << " " << f.name;
    }
  }
}

TEST(ProgramsTest, MachineOptionsReachTheQueries) {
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

TEST(ProgramsTest, PresetsBringTheirExpandedMemory) {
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
