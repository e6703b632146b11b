#include "extlib/dirs/dirs.hpp"
#include "extlib/dirs/dos_calls.hpp"
#include "extlib/host/host_text.hpp"
#include "extlib/library.hpp"
#include "pc/regs.hpp"

namespace extlib {

// DOS ignores the selection of a drive that does not exist, so only asking which drive is current tells
// whether the selection took.
uint16_t drive_select(Library& lib, pc::FarPtr drive_text) {
  const uint8_t wanted = static_cast<uint8_t>(path_drive_number(lib, drive_text) - 1);
  pc::Regs s;
  s.set_ah(dirs::kSelectDisk);
  s.set_dl(wanted);
  lib.machine.intr(dirs::kDosInterrupt, s);
  pc::Regs r;
  r.set_ah(dirs::kCurrentDisk);
  lib.machine.intr(dirs::kDosInterrupt, r);
  return r.al() == wanted ? 1 : 0;
}

void SETDRIVE(Library& lib) {
  lib.host.post_logical(drive_select(lib, arg_text_or_empty(lib, 1)));
}

}  // namespace extlib
