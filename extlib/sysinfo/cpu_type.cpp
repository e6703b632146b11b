#include "extlib/library.hpp"
#include "extlib/sysinfo/sysinfo.hpp"

namespace extlib {

namespace {
// Flag register bits 12-15: IOPL (12-13), NT (14) and bit 15. The 8086 and 80186 do not implement them and
// they always read as 1; the 80286 in real mode cannot set them; the 80386 and later keep IOPL and NT.
constexpr uint16_t kHighFlags = 0xF000;
constexpr uint16_t kIoplAndNt = 0x7000;

// A shift count of 33 tells the 8086, which shifts by the whole count, from the 80186, which masks the
// count to 5 bits and so shifts by 1.
constexpr uint8_t kTellingShiftCount = 33;

constexpr int32_t k8086 = 8086;
constexpr int32_t k80186 = 80186;
constexpr int32_t k80286 = 80286;
constexpr int32_t k80386 = 80386;
}  // namespace

// Both values written into the flag register clear the interrupt-enable flag, so the test runs with
// interrupts off; restoring the saved flags gives the caller back its interrupt, direction and trap flags.
void CPUTYPE(Library& lib) {
  pc::Cpu& cpu = lib.machine.cpu();
  const uint16_t saved = cpu.flags();
  int32_t cpu_class = 0;

  cpu.set_flags(0x0000);
  if ((cpu.flags() & kHighFlags) == kHighFlags) {
    cpu_class = cpu.shl16(0xFFFF, kTellingShiftCount) == 0 ? k8086 : k80186;
  } else {
    cpu.set_flags(kIoplAndNt);
    cpu_class = (cpu.flags() & kIoplAndNt) == 0 ? k80286 : k80386;
  }

  cpu.set_flags(saved);
  lib.host.post_long(cpu_class);
}

}  // namespace extlib
