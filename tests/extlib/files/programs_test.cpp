#include <gtest/gtest.h>

#include <string>

#include "extlib/doserr/dos_error.hpp"
#include "extlib/files/files.hpp"
#include "programs/tarvoadm/tarvoadm.hpp"
#include "programs/tarvofs/tarvofs.hpp"
#include "programs/tarvoma/tarvoma.hpp"
#include "programs/tqinst/tqinst.hpp"

namespace {

struct Function {
  const char* name;
  void (*fn)(extlib::Library&);
  bool in_fs, in_adm, in_ma, in_inst;
};

const Function kFunctions[] = {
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
};

void (*linked(const programs::ProgramDefinition& program, const std::string& name))(extlib::Library&) {
  for (const programs::CallableEntry& e : program.symbols) {
    if (name == e.name) return e.fn;
  }
  return nullptr;
}

TEST(FilesProgramsTest, EachProgramCarriesExactlyItsFileFunctions) {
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

}  // namespace
