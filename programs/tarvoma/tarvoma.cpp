#include "programs/tarvoma/tarvoma.hpp"

#include "extlib/box/box.hpp"
#include "extlib/box/shadow.hpp"
#include "extlib/dirs/dirs.hpp"
#include "extlib/doserr/dos_error.hpp"
#include "extlib/files/files.hpp"
#include "extlib/handover/setprog.hpp"
#include "extlib/mouse/mouse.hpp"
#include "extlib/sysinfo/sysinfo.hpp"
#include "pc/memory_map.hpp"

namespace programs {

namespace {
// The symbol table of TARVOMA: exactly the callable functions that its compiled code names.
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
    {"FSETATTR", &extlib::FSETATTR},
    {"HANDLES", &extlib::HANDLES},

    // drives and directories
    {"CURDRIVE", &extlib::CURDRIVE},
    {"DISKSPACE", &extlib::DISKSPACE},

    // screen: boxes and shadows
    {"BOX", &extlib::BOX},
    {"SHADOWTYPE", &extlib::SHADOWTYPE},

    // mouse
    {"MOUSE", &extlib::MOUSE},
    {"M_CSROFF", &extlib::M_CSROFF},

    // system and devices
    {"CPUTYPE", &extlib::CPUTYPE},
    {"DOSVERS", &extlib::DOSVERS},
    {"DOSMEM", &extlib::DOSMEM},
    {"FRE", &extlib::FRE},
    {"EXPMEM", &extlib::EXPMEM},
    {"ISEMS", &extlib::ISEMS},
    {"ISPRINTER", &extlib::ISPRINTER},
    {"COMOUT", &extlib::COMOUT},

    // launcher hand-over
    {"SETPROG", &extlib::SETPROG},
};
}  // namespace

const ProgramDefinition& tarvoma() {
  static const ProgramDefinition program{
      pc::ProgramImage{"TARVOMA", pc::Parent::kLauncher, {pc::memory_map::kOverlayManagerSegment, 0x0020}},
      std::span<const CallableEntry>(kSymbols)};
  return program;
}

}  // namespace programs
