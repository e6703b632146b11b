#include "programs/tqinst/tqinst.hpp"

#include "extlib/box/box.hpp"
#include "extlib/box/shadow.hpp"
#include "extlib/doserr/dos_error.hpp"
#include "pc/memory_map.hpp"

namespace programs {

namespace {
// The symbol table of TQINST: exactly the callable functions that its compiled code names.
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
