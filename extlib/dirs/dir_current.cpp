#include "extlib/dirs/dirs.hpp"
#include "extlib/dirs/dos_calls.hpp"
#include "extlib/doserr/dos_error.hpp"
#include "extlib/host/host_text.hpp"
#include "extlib/library.hpp"
#include "pc/regs.hpp"

namespace extlib {

namespace {
constexpr uint8_t kLetterBeforeA = 0x40;  // drive number d from 1 is the letter 40h + d
}  // namespace

pc::FarPtr dir_current(Library& lib, pc::FarPtr drive_text, pc::FarPtr buffer) {
  pc::Memory& mem = lib.machine.memory();
  lib.dos_error.last_code = 0;
  const uint16_t d = path_drive_number(lib, drive_text);
  mem.write8(buffer, static_cast<uint8_t>(kLetterBeforeA + d));
  mem.write8(buffer + 1, dirs::kColon);
  mem.write8(buffer + 2, dirs::kBackslash);
  // DOS writes the directory without drive and leading backslash, and nothing but the terminator for the
  // root, so the buffer reads "C:\DATA" or "C:\".
  pc::Regs r;
  r.set_ah(dirs::kCurrentDirectory);
  r.set_dl(static_cast<uint8_t>(d));
  r.ds = (buffer + 3).seg;
  r.si = (buffer + 3).off;
  lib.machine.intr(dirs::kDosInterrupt, r);
  if (r.cf) {
    mem.write8(buffer, 0);
    dos_record_error(lib, r.ax);
  }
  return buffer;
}

void CURDIR(Library& lib) {
  const pc::FarPtr drive = lib.host.arg_count(0) == 0 ? lib.empty_text : arg_text_or_empty(lib, 1);
  lib.host.post_text(dir_current(lib, drive, lib.dirs.curdir));
}

}  // namespace extlib
