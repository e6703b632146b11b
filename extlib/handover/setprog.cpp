#include "extlib/handover/setprog.hpp"

#include "extlib/handover/launcher_block.hpp"
#include "extlib/host/extension_interface.hpp"
#include "extlib/library.hpp"
#include "pc/regs.hpp"

namespace extlib {

namespace {
constexpr uint8_t kDosInterrupt = 0x21;
constexpr uint8_t kGetVersion = 0x30;
}  // namespace

void SETPROG(Library& lib) {
  host::ExtensionInterface& host = lib.host;
  pc::Memory& mem = lib.machine.memory();

  const bool command_present = host.arg_count(0) >= 1 && (host.arg_count(1) & host::kTypeCharacter) != 0;

  // The hand-over was made for DOS 3 and later; under DOS 2 it leaves the block alone.
  pc::Regs r;
  r.set_ah(kGetVersion);
  lib.machine.intr(kDosInterrupt, r);
  if (r.al() < 3) {
    host.post_logical(0);
    return;
  }

  // The overlay manager has put its own handler into the PSP's terminate address; the address that DOS
  // set there, the parent's return point, is the copy the overlay manager saved.
  const pc::FarPtr terminate = mem.read_far(lib.link.overlay_saved_terminate);
  if (mem.read16(terminate + kReturnPointSignature) != LauncherSignature) {
    host.post_logical(0);
    return;
  }
  const pc::FarPtr block{mem.read16(terminate + kReturnPointBlockSegment), 0};

  // Byte by byte up to and with the zero byte, whatever length the run time keeps for the text; a full
  // 192 characters get no zero byte.
  uint8_t length = 0;
  if (command_present) {
    const pc::FarPtr text = host.arg_text(1);
    for (uint16_t i = 0; i < kLauncherCommandMax; ++i) {
      const uint8_t c = mem.read8(text + i);
      mem.write8(block + static_cast<uint16_t>(kLauncherCommandText + i), c);
      if (c == 0) break;
      ++length;
    }
  }
  // The count goes in last, so the block never names more text than has been written.
  mem.write8(block + kLauncherCommandLength, length);
  host.post_logical(1);
}

}  // namespace extlib
