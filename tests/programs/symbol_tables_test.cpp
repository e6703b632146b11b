#include <gtest/gtest.h>

#include <string>

#include "extlib/box/box.hpp"
#include "extlib/box/shadow.hpp"
#include "extlib/dirs/dirs.hpp"
#include "extlib/doserr/dos_error.hpp"
#include "extlib/files/files.hpp"
#include "extlib/handover/setprog.hpp"
#include "extlib/mouse/mouse.hpp"
#include "extlib/search/search.hpp"
#include "extlib/sysinfo/sysinfo.hpp"
#include "programs/tarvoadm/tarvoadm.hpp"
#include "programs/tarvofs/tarvofs.hpp"
#include "programs/tarvoma/tarvoma.hpp"
#include "programs/tqinst/tqinst.hpp"

namespace {

using Fn = void (*)(extlib::Library&);

// Every callable function, the function it must be linked to, and the programs that carry it: TARVOFS,
// TARVOADM, TARVOMA, TQINST.
struct Function {
  const char* name;
  Fn fn;
  bool in_fs, in_adm, in_ma, in_inst;
};

const Function kFunctions[] = {
    // files and the error code
    {"FOPEN", &extlib::FOPEN, true, true, true, true},
    {"FCREATE", &extlib::FCREATE, true, true, true, true},
    {"FREAD", &extlib::FREAD, true, true, true, true},
    {"FWRITE", &extlib::FWRITE, true, true, true, true},
    {"FSEEK", &extlib::FSEEK, true, true, true, true},
    {"FCLOSE", &extlib::FCLOSE, true, true, true, true},
    {"FERASE", &extlib::FERASE, true, true, true, true},
    {"FRENAME", &extlib::FRENAME, true, true, true, true},
    {"FERROR", &extlib::FERROR, true, true, true, true},
    {"FSETATTR", &extlib::FSETATTR, true, false, true, false},
    {"FPROTECT", &extlib::FPROTECT, false, true, false, false},
    {"FUNPROTECT", &extlib::FUNPROTECT, false, true, false, true},
    {"HANDLES", &extlib::HANDLES, true, true, true, false},
    // drives and directories
    {"CURDRIVE", &extlib::CURDRIVE, true, true, true, true},
    {"DISKSPACE", &extlib::DISKSPACE, true, true, true, true},
    {"CURDIR", &extlib::CURDIR, true, true, false, true},
    {"CHDIR", &extlib::CHDIR, true, false, false, true},
    {"SETDRIVE", &extlib::SETDRIVE, true, false, false, true},
    {"ISDIR", &extlib::ISDIR, false, false, false, true},
    {"MKDIR", &extlib::MKDIR, false, false, false, true},
    // file search
    {"FINDFIRST", &extlib::FINDFIRST, false, false, false, true},
    {"FINDNEXT", &extlib::FINDNEXT, false, false, false, true},
    {"FILECOUNT", &extlib::FILECOUNT, false, false, false, true},
    // screen
    {"BOX", &extlib::BOX, true, true, true, true},
    {"SHADOWTYPE", &extlib::SHADOWTYPE, true, true, true, true},
    // mouse
    {"MOUSE", &extlib::MOUSE, true, true, true, true},
    {"M_CSROFF", &extlib::M_CSROFF, true, true, true, true},
    {"M_CSRON", &extlib::M_CSRON, false, false, false, true},
    {"M_REGION", &extlib::M_REGION, false, false, false, true},
    {"_ISBUTTON", &extlib::ISBUTTON, false, false, false, true},
    {"M_WAIT", &extlib::M_WAIT, false, false, false, true},
    // system and devices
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
    // launcher hand-over
    {"SETPROG", &extlib::SETPROG, true, false, true, false},
};

Fn linked(const programs::ProgramDefinition& program, const std::string& name) {
  for (const programs::CallableEntry& e : program.symbols) {
    if (name == e.name) return e.fn;
  }
  return nullptr;
}

const Function* known(const std::string& name) {
  for (const Function& f : kFunctions) {
    if (name == f.name) return &f;
  }
  return nullptr;
}

TEST(SymbolTablesTest, EachFunctionIsLinkedInExactlyItsPrograms) {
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

TEST(SymbolTablesTest, NoProgramCarriesAnythingElseOrAnythingTwice) {
  for (const programs::ProgramDefinition* p :
       {&programs::tarvofs(), &programs::tarvoadm(), &programs::tarvoma(), &programs::tqinst()}) {
    for (const programs::CallableEntry& e : p->symbols) {
      EXPECT_NE(known(e.name), nullptr) << p->image.name << " carries " << e.name;
      size_t times = 0;
      for (const programs::CallableEntry& other : p->symbols)
        times += std::string(other.name) == e.name;
      EXPECT_EQ(times, 1u) << p->image.name << " " << e.name;
    }
  }
}

}  // namespace
