#include "programs/tqinst/tqinst.hpp"

#include "extlib/box/box.hpp"
#include "extlib/box/shadow.hpp"
#include "extlib/dirs/dirs.hpp"
#include "extlib/doserr/dos_error.hpp"
#include "extlib/files/files.hpp"
#include "extlib/mouse/mouse.hpp"
#include "extlib/search/search.hpp"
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
    {"CURDRIVE", &extlib::CURDRIVE},
    {"DISKSPACE", &extlib::DISKSPACE},
    {"CURDIR", &extlib::CURDIR},
    {"CHDIR", &extlib::CHDIR},
    {"SETDRIVE", &extlib::SETDRIVE},
    {"ISDIR", &extlib::ISDIR},
    {"MKDIR", &extlib::MKDIR},

    // file search
    {"FILECOUNT", &extlib::FILECOUNT},
    {"FINDFIRST", &extlib::FINDFIRST},
    {"FINDNEXT", &extlib::FINDNEXT},

    // screen: boxes and shadows
    {"BOX", &extlib::BOX},
    {"SHADOWTYPE", &extlib::SHADOWTYPE},

    // mouse
    {"MOUSE", &extlib::MOUSE},
    {"M_CSROFF", &extlib::M_CSROFF},
    {"M_CSRON", &extlib::M_CSRON},
    {"M_REGION", &extlib::M_REGION},
    {"_ISBUTTON", &extlib::ISBUTTON},
    {"M_WAIT", &extlib::M_WAIT},

    // system and devices
    {"DOSVERS", &extlib::DOSVERS},
};
}  // namespace

const ProgramDefinition& tqinst() {
  static const ProgramDefinition program{
      pc::ProgramImage{"TQINST", pc::Parent::kShell, {pc::memory_map::kOverlayManagerSegment, 0x0026}},
      std::span<const CallableEntry>(kSymbols)};
  return program;
}

}  // namespace programs
