#include "programs/tqinst/tqinst.hpp"

#include "extlib/doserr/dos_error.hpp"
#include "extlib/files/files.hpp"
#include "extlib/sysinfo/sysinfo.hpp"
#include "pc/memory_map.hpp"

namespace programs {

namespace {
// The symbol table of TQINST: exactly the callable functions that its compiled code names.
constexpr CallableEntry kSymbols[] = {
    // files and the error code
    {"FERROR", &extlib::FERROR},
    {"FOPEN", &extlib::FOPEN},
    {"FCREATE", &extlib::FCREATE},
    {"FREAD", &extlib::FREAD},
    {"FWRITE", &extlib::FWRITE},
    {"FSEEK", &extlib::FSEEK},
    {"FCLOSE", &extlib::FCLOSE},
    {"FERASE", &extlib::FERASE},
    {"FRENAME", &extlib::FRENAME},
    {"FUNPROTECT", &extlib::FUNPROTECT},

    // drives and directories

    // file search

    // screen: boxes and shadows

    // mouse

    // system and devices
    {"DOSVERS", &extlib::DOSVERS},

    // launcher hand-over
    {nullptr, nullptr},
};
}  // namespace

const ProgramDefinition& tqinst() {
  static const ProgramDefinition program{
      pc::ProgramImage{"TQINST", pc::Parent::kShell, {pc::memory_map::kOverlayManagerSegment, 0x0026}},
      std::span<const CallableEntry>(kSymbols, std::size(kSymbols) - 1)};
  return program;
}

}  // namespace programs
