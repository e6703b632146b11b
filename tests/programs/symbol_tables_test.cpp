#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "programs/tarvoadm/tarvoadm.hpp"
#include "programs/tarvofs/tarvofs.hpp"
#include "programs/tarvoma/tarvoma.hpp"
#include "programs/tqinst/tqinst.hpp"

namespace {

using Names = std::set<std::string>;

Names table_of(const programs::ProgramDefinition& program) {
  Names names;
  for (const programs::CallableEntry& e : program.symbols) {
    EXPECT_TRUE(names.insert(e.name).second) << e.name << " is in the table twice";
    EXPECT_NE(e.fn, nullptr) << e.name;
  }
  return names;
}

const Names kFileFunctions = {"FOPEN",  "FCREATE", "FREAD",   "FWRITE", "FSEEK",
                              "FCLOSE", "FERASE",  "FRENAME", "FERROR"};

Names with(Names base, const Names& more) {
  base.insert(more.begin(), more.end());
  return base;
}

Names without(Names base, const Names& less) {
  for (const std::string& n : less)
    base.erase(n);
  return base;
}

// Each program carries exactly the callable functions that its compiled code names, no more.
const Names kTarvofs =
    with(kFileFunctions,
         {"FSETATTR", "HANDLES",   "CPUTYPE",  "M_CSROFF",  "MOUSE",  "BOX",    "SHADOWTYPE", "DOSVERS",
          "CURDRIVE", "DISKSPACE", "CHRFOUND", "PRNSTATUS", "COMOUT", "DOSMEM", "EXPMEM",     "FRE",
          "ISEMS",    "ISPRINTER", "CHDIR",    "SETDRIVE",  "CURDIR", "SETPROG"});
const Names kTarvoadm =
    with(without(kTarvofs, {"FSETATTR", "CHDIR", "SETDRIVE", "SETPROG"}), {"FPROTECT", "FUNPROTECT"});
const Names kTarvoma = with(kFileFunctions, {"FSETATTR", "HANDLES", "CPUTYPE", "M_CSROFF", "MOUSE", "BOX",
                                             "SHADOWTYPE", "DOSVERS", "CURDRIVE", "DISKSPACE", "COMOUT",
                                             "DOSMEM", "EXPMEM", "FRE", "ISEMS", "ISPRINTER", "SETPROG"});
const Names kTqinst = with(
    kFileFunctions, {"FUNPROTECT", "M_CSROFF",   "M_CSRON", "M_REGION",  "M_WAIT",    "_ISBUTTON", "MOUSE",
                     "BOX",        "SHADOWTYPE", "DOSVERS", "CURDRIVE",  "DISKSPACE", "CHDIR",     "SETDRIVE",
                     "CURDIR",     "ISDIR",      "MKDIR",   "FILECOUNT", "FINDFIRST", "FINDNEXT"});

TEST(SymbolTablesTest, EachProgramCarriesExactlyItsFunctions) {
  const std::pair<const programs::ProgramDefinition*, const Names*> cases[] = {
      {&programs::tarvofs(), &kTarvofs},
      {&programs::tarvoadm(), &kTarvoadm},
      {&programs::tarvoma(), &kTarvoma},
      {&programs::tqinst(), &kTqinst},
  };
  for (const auto& [program, expected] : cases) {
    const Names got = table_of(*program);
    Names missing, extra;
    std::set_difference(expected->begin(), expected->end(), got.begin(), got.end(),
                        std::inserter(missing, missing.end()));
    std::set_difference(got.begin(), got.end(), expected->begin(), expected->end(),
                        std::inserter(extra, extra.end()));
    EXPECT_TRUE(missing.empty()) << program->image.name << " lacks " << *missing.begin();
    EXPECT_TRUE(extra.empty()) << program->image.name << " carries " << *extra.begin();
  }
}

TEST(SymbolTablesTest, NamesAreWhatTheCompiledCodeCalls) {
  for (const programs::ProgramDefinition* p :
       {&programs::tarvofs(), &programs::tarvoadm(), &programs::tarvoma(), &programs::tqinst()}) {
    for (const programs::CallableEntry& e : p->symbols) {
      const std::string name = e.name;
      EXPECT_LE(name.size(), 10u) << name;
      EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || c == '_' || (c >= '0' && c <= '9');
      })) << name;
    }
  }
}

}  // namespace
