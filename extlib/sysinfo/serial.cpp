#include "extlib/library.hpp"
#include "extlib/sysinfo/sysinfo.hpp"
#include "pc/regs.hpp"

namespace extlib {

namespace {
constexpr uint8_t kEquipmentInterrupt = 0x11;
constexpr uint8_t kSerialInterrupt = 0x14;
constexpr uint8_t kSendCharacter = 0x01;
constexpr uint8_t kLineTimeOut = 0x80;  // line status bit 7: the character was not sent

// Equipment word bits 9-11: the number of serial ports.
constexpr int kEquipSerialShift = 9;
constexpr uint16_t kEquipSerialMask = 0x7;

// The BIOS data area lists the base I/O addresses of COM1-COM4 at 40h:00h, a word each, 0 for none.
constexpr uint16_t kBiosDataSegment = 0x0040;
constexpr uint16_t kComBaseTable = 0x0000;
constexpr int16_t kComTableEntries = 4;

constexpr uint16_t kPortPresent = 255;
}  // namespace

uint16_t com_port_present(Library& lib, int16_t port) {
  pc::Regs r;
  lib.machine.intr(kEquipmentInterrupt, r);
  const int16_t installed = static_cast<int16_t>((r.ax >> kEquipSerialShift) & kEquipSerialMask);
  if (port < 1 || port > installed || port > kComTableEntries) return 0;
  const pc::FarPtr base{kBiosDataSegment, static_cast<uint16_t>(kComBaseTable + (port - 1) * 2)};
  return lib.machine.memory().read16(base) != 0 ? kPortPresent : 0;
}

// An empty text, or a first argument that is not text, sends nothing and gives false: no byte went out,
// and a caller that checks the result to know its data reached the port must not be told it did.
void COMOUT(Library& lib) {
  const int16_t port = lib.host.arg_count(0) >= 2 ? lib.host.arg_int(2) : int16_t{1};
  if (com_port_present(lib, port) == 0) {
    lib.host.post_logical(0);
    return;
  }
  const pc::FarPtr text = lib.host.arg_text(1);
  const uint16_t length = lib.host.arg_text_length(1);
  if (text.is_null() || length == 0) {
    lib.host.post_logical(0);
    return;
  }
  // The run time's length, not the first zero byte, ends the text: zero bytes inside it are sent too.
  const pc::Memory& mem = lib.machine.memory();
  for (uint16_t i = 0; i < length; ++i) {
    pc::Regs r;
    r.set_ah(kSendCharacter);
    r.set_al(mem.read8(text + i));
    r.dx = static_cast<uint16_t>(port - 1);
    lib.machine.intr(kSerialInterrupt, r);
    if ((r.ah() & kLineTimeOut) != 0) {
      lib.host.post_logical(0);
      return;
    }
  }
  lib.host.post_logical(1);
}

}  // namespace extlib
