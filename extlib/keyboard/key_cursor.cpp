#include "extlib/keyboard/key_cursor.hpp"

#include "extlib/library.hpp"

namespace extlib {

namespace {
constexpr uint8_t kVideoInterrupt = 0x10;
constexpr uint8_t kSetCursorPosition = 0x02;
constexpr uint8_t kGetCursorPosition = 0x03;
constexpr uint8_t kGetVideoMode = 0x0F;
}  // namespace

KeptCursor key_keep_cursor(Library& lib) {
  KeptCursor kept;
  pc::Regs mode;
  mode.set_ah(kGetVideoMode);
  lib.machine.intr(kVideoInterrupt, mode);
  kept.page = mode.bh();
  pc::Regs cursor;
  cursor.set_ah(kGetCursorPosition);
  cursor.set_bh(kept.page);
  lib.machine.intr(kVideoInterrupt, cursor);
  kept.row = cursor.dh();
  kept.column = cursor.dl();
  return kept;
}

void key_restore_cursor(Library& lib, const KeptCursor& kept) {
  pc::Regs r;
  r.set_ah(kSetCursorPosition);
  r.set_bh(kept.page);
  r.set_dh(kept.row);
  r.set_dl(kept.column);
  lib.machine.intr(kVideoInterrupt, r);
}

}  // namespace extlib
