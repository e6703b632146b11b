#include "programs/tarvoma/tarvoma.hpp"

#include "extlib/box/box.hpp"
#include "extlib/box/shadow.hpp"
#include "extlib/doserr/dos_error.hpp"
#include "extlib/handover/setprog.hpp"
#include "pc/memory_map.hpp"

namespace programs {

namespace {
// The symbol table of TARVOMA: exactly the callable functions that its compiled code names.
constexpr CallableEntry kSymbols[] = {
    // files and the error code
    {"FERROR", &extlib::FERROR},

    // drives and directories

    // file search

    // screen: boxes and shadows
    {"BOX", &extlib::BOX},
    {"SHADOWTYPE", &extlib::SHADOWTYPE},

    // mouse

    // system and devices

    // launcher hand-over
    {"SETPROG", &extlib::SETPROG},
    {nullptr, nullptr},
};
}  // namespace

const ProgramDefinition& tarvoma() {
  static const ProgramDefinition program{
      pc::ProgramImage{"TARVOMA", pc::Parent::kLauncher, {pc::memory_map::kOverlayManagerSegment, 0x0020}},
      std::span<const CallableEntry>(kSymbols, std::size(kSymbols) - 1)};
  return program;
}

}  // namespace programs
