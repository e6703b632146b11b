#include "extlib/dirs/dirs.hpp"
#include "extlib/dirs/dos_calls.hpp"
#include "extlib/doserr/dos_error.hpp"
#include "extlib/library.hpp"
#include "pc/regs.hpp"

namespace extlib {

namespace dirs {

pc::FarPtr skip_spaces(const pc::Memory& mem, pc::FarPtr text) {
  while (mem.read8(text) == kSpace)
    text = text + 1;
  return text;
}

PathCut::PathCut(pc::Memory& mem, pc::FarPtr text) : mem_(mem), start_(skip_spaces(mem, text)) {
  cut_ = start_;
  for (uint8_t c = mem_.read8(cut_); c != 0 && c != kSpace; c = mem_.read8(cut_))
    cut_ = cut_ + 1;
  saved_ = mem_.read8(cut_);
  mem_.write8(cut_, 0);
}

}  // namespace dirs

pc::FarPtr skip_blanks(Library& lib, pc::FarPtr text) {
  const pc::Memory& mem = lib.machine.memory();
  for (uint8_t c = mem.read8(text); c == dirs::kSpace || c == dirs::kTab; c = mem.read8(text))
    text = text + 1;
  return text;
}

uint16_t path_drive_number(Library& lib, pc::FarPtr text) {
  const uint8_t c = lib.machine.memory().read8(dirs::skip_spaces(lib.machine.memory(), text));
  if (c >= 'A' && c <= 'Z') return static_cast<uint16_t>(c - 'A' + 1);
  if (c >= 'a' && c <= 'z') return static_cast<uint16_t>(c - 'a' + 1);
  pc::Regs r;
  r.set_ah(dirs::kCurrentDisk);
  lib.machine.intr(dirs::kDosInterrupt, r);
  return static_cast<uint16_t>(r.al() + 1);
}

uint16_t dos_path_call(Library& lib, pc::FarPtr path, uint8_t function) {
  lib.dos_error.last_code = 0;
  dirs::PathCut cut(lib.machine.memory(), path);
  pc::Regs r;
  r.set_ah(function);
  r.ds = cut.start().seg;
  r.dx = cut.start().off;
  lib.machine.intr(dirs::kDosInterrupt, r);
  // The caller's text is the run time's storage of the argument: it is whole again whatever DOS answered.
  cut.restore();
  if (r.cf) {
    dos_record_error(lib, r.ax);
    return 0;
  }
  return 1;
}

}  // namespace extlib
