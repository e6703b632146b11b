#include <gtest/gtest.h>

#include <string>

#include "extlib/dirs/dirs.hpp"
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
    {"CURDRIVE", &extlib::CURDRIVE, true, true, true, true},
    {"DISKSPACE", &extlib::DISKSPACE, true, true, true, true},
    {"CURDIR", &extlib::CURDIR, true, true, false, true},
    {"CHDIR", &extlib::CHDIR, true, false, false, true},
    {"SETDRIVE", &extlib::SETDRIVE, true, false, false, true},
    {"ISDIR", &extlib::ISDIR, false, false, false, true},
    {"MKDIR", &extlib::MKDIR, false, false, false, true},
};

void (*linked(const programs::ProgramDefinition& program, const std::string& name))(extlib::Library&) {
  for (const programs::CallableEntry& e : program.symbols) {
    if (name == e.name) return e.fn;
  }
  return nullptr;
}

TEST(DirsProgramsTest, EachProgramCarriesExactlyItsDriveAndDirectoryFunctions) {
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
