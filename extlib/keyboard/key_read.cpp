#include <cstdlib>

#include "extlib/keyboard/keyboard.hpp"
#include "extlib/library.hpp"

namespace extlib {

namespace {

constexpr uint8_t kKeyboardInterrupt = 0x16;
constexpr uint8_t kGetEnhancedKeystroke = 0x10;
constexpr uint8_t kCheckEnhancedKeystroke = 0x11;

constexpr uint8_t kDosInterrupt = 0x21;
constexpr uint8_t kDirectConsoleIo = 0x06;
constexpr uint8_t kConsoleInput = 0xFF;  // DL: read a character without waiting, instead of writing DL

constexpr uint16_t kBiosDataSegment = 0x0040;
constexpr uint16_t kBdaShiftFlags = 0x17;  // byte: shift, Ctrl, Alt and lock state
constexpr uint16_t kBdaTickLow = 0x6C;     // dword: timer ticks since midnight
constexpr uint16_t kBdaTickHigh = 0x6E;

constexpr uint16_t kExtended = 0x100;         // added to the scan code of a key without a character
constexpr uint8_t kEnhancedKeyPrefix = 0xE0;  // the character of the grey keys of the enhanced keyboard

// INT 21h function 06h, DL = FFh: ZF set when no character is waiting, else the character in AL.
bool dos_console_read(pc::Machine& m, uint8_t& character) {
  pc::Regs r;
  r.set_ah(kDirectConsoleIo);
  r.set_dl(kConsoleInput);
  m.intr(kDosInterrupt, r);
  character = r.al();
  return !r.zf;
}

uint16_t read_through_bios(Library& lib) {
  KeyboardState& k = lib.keyboard;
  pc::Regs test;
  test.set_ah(kCheckEnhancedKeystroke);
  lib.machine.intr(kKeyboardInterrupt, test);
  if (test.zf) return 0;
  pc::Regs read;
  read.set_ah(kGetEnhancedKeystroke);
  lib.machine.intr(kKeyboardInterrupt, read);
  k.scan_code = read.ah();
  k.character = read.al();
  if (read.al() == 0 || read.al() == kEnhancedKeyPrefix) return static_cast<uint16_t>(kExtended + read.ah());
  return read.al();
}

// DOS hands an extended key over as a 0 and then, on the next call, its scan code.
uint16_t read_through_dos(Library& lib) {
  KeyboardState& k = lib.keyboard;
  uint8_t character = 0;
  if (!dos_console_read(lib.machine, character)) return 0;
  k.character = character;
  k.scan_code = 0;
  if (character != 0) return character;
  uint8_t scan = 0;
  dos_console_read(lib.machine, scan);
  k.scan_code = scan;
  return static_cast<uint16_t>(kExtended + scan);
}

}  // namespace

uint16_t key_read_raw(Library& lib) {
  KeyboardState& k = lib.keyboard;
  k.shift_flags = lib.machine.memory().read8({kBiosDataSegment, kBdaShiftFlags});
  uint16_t key = k.enhanced != 0 ? read_through_bios(lib) : read_through_dos(lib);
  if (key >= kExtended) key = key_translate(key);
  k.last_key = {key, key, key};
  // After the translation, so the exit key names a translated code; Alt-C has no table entry.
  if (k.exit_key != 0 && key == k.exit_key) key_exit_program(lib);
  return key;
}

void key_exit_program(Library& lib) {
  lib.host.program_exit();
  std::abort();  // the run time's exit does not come back; nothing may go on after it if it did
}

// The timer interrupt carries into the high word after it has stored the low one. When the high word reads
// the same before and after the low word, no carry came between them.
uint32_t key_read_ticks(Library& lib) {
  const pc::Memory& mem = lib.machine.memory();
  uint16_t high = 0;
  uint16_t low = 0;
  uint16_t high_again = mem.read16({kBiosDataSegment, kBdaTickHigh});
  do {
    high = high_again;
    low = mem.read16({kBiosDataSegment, kBdaTickLow});
    high_again = mem.read16({kBiosDataSegment, kBdaTickHigh});
  } while (high != high_again);
  return (static_cast<uint32_t>(high) << 16) | low;
}

}  // namespace extlib
