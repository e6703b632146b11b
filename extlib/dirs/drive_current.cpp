#include "extlib/dirs/dirs.hpp"
#include "extlib/dirs/dos_calls.hpp"
#include "extlib/library.hpp"
#include "pc/regs.hpp"

namespace extlib {

namespace {
constexpr uint16_t kDriveTextLength = 2;  // "C:"
}  // namespace

pc::FarPtr drive_current_letter(Library& lib, pc::FarPtr buffer) {
  pc::Memory& mem = lib.machine.memory();
  pc::Regs r;
  r.set_ah(dirs::kCurrentDisk);
  lib.machine.intr(dirs::kDosInterrupt, r);
  mem.write8(buffer, static_cast<uint8_t>('A' + r.al()));
  mem.write8(buffer + 1, dirs::kColon);
  mem.write8(buffer + 2, 0);
  return buffer;
}

void CURDRIVE(Library& lib) {
  lib.host.post_text_n(drive_current_letter(lib, lib.dirs.curdrive), kDriveTextLength);
}

}  // namespace extlib
