// The installer's directory module: the directory test and the making of a directory.
#include "extlib/dirs/dirs.hpp"
#include "extlib/dirs/dos_calls.hpp"
#include "extlib/doserr/dos_error.hpp"
#include "extlib/host/host_text.hpp"
#include "extlib/library.hpp"
#include "pc/regs.hpp"

namespace extlib {

namespace {
constexpr uint8_t kLowerCaseBit = 0x20;
constexpr uint8_t kLetterBeforeA = 0x40;  // 'A' - 1: letter - 40h is the drive number from 1
}  // namespace

uint16_t dir_make(Library& lib, pc::FarPtr path) {
  return dos_path_call(lib, path, kDosMakeDirectory);
}

uint16_t dir_exists(Library& lib, pc::FarPtr path) {
  pc::Memory& mem = lib.machine.memory();
  lib.dos_error.last_code = 0;
  dirs::PathCut cut(mem, path);
  const pc::FarPtr p = cut.start();

  // The drive whose current directory the test may change. An empty path has no second character to look
  // at: the byte behind its terminator is not part of the text.
  const uint8_t first = mem.read8(p);
  uint8_t letter = 0;
  if (first != 0 && mem.read8(p + 1) == dirs::kColon) {
    letter = static_cast<uint8_t>(first & ~kLowerCaseBit);
  } else {
    pc::Regs r;
    r.set_ah(dirs::kCurrentDisk);
    lib.machine.intr(dirs::kDosInterrupt, r);
    letter = static_cast<uint8_t>(r.al() + 'A');
  }

  // "X:\" and that drive's current directory, ready to change back to. Where DOS cannot tell it, the drive
  // does not exist and the change below fails as well, so the answer is not examined.
  const pc::FarPtr saved = lib.dirs.saved_dir;
  mem.write8(saved, letter);
  mem.write8(saved + 1, dirs::kColon);
  mem.write8(saved + 2, dirs::kBackslash);
  pc::Regs q;
  q.set_ah(dirs::kCurrentDirectory);
  q.set_dl(static_cast<uint8_t>(letter - kLetterBeforeA));
  q.ds = (saved + 3).seg;
  q.si = (saved + 3).off;
  lib.machine.intr(dirs::kDosInterrupt, q);

  pc::Regs c;
  c.set_ah(kDosChangeDirectory);
  c.ds = p.seg;
  c.dx = p.off;
  lib.machine.intr(dirs::kDosInterrupt, c);
  uint16_t result = 0;
  if (c.cf) {
    dos_record_error(lib, c.ax);
  } else {
    // Undo the change on the drive it changed; the test has its answer whatever this one gives.
    pc::Regs back;
    back.set_ah(kDosChangeDirectory);
    back.ds = saved.seg;
    back.dx = saved.off;
    lib.machine.intr(dirs::kDosInterrupt, back);
    result = 1;
  }
  cut.restore();
  return result;
}

void MKDIR(Library& lib) {
  lib.host.post_logical(dir_make(lib, arg_text_or_empty(lib, 1)));
}

void ISDIR(Library& lib) {
  lib.host.post_logical(dir_exists(lib, arg_text_or_empty(lib, 1)));
}

}  // namespace extlib
