#include "extlib/library.hpp"
#include "extlib/sysinfo/sysinfo.hpp"
#include "pc/regs.hpp"

namespace extlib {

namespace {
constexpr uint8_t kDosInterrupt = 0x21;
constexpr uint8_t kMemorySizeInterrupt = 0x12;
constexpr uint8_t kGetVersion = 0x30;
constexpr uint8_t kAllocateMemory = 0x48;

// More paragraphs than fit below 1 MiB, so DOS must refuse and tell the largest free block instead.
constexpr uint16_t kImpossibleParagraphs = 0xFFFF;
constexpr uint32_t kBytesPerParagraph = 16;
}  // namespace

uint16_t dos_version_number(Library& lib) {
  pc::Regs r;
  r.set_ah(kGetVersion);
  lib.machine.intr(kDosInterrupt, r);
  // Function 30h: the major version in AL, the minor in AH.
  return static_cast<uint16_t>(r.al() * 100u + r.ah());
}

// The product with 0.01, not a division by 100: the posted double is the nearest to that product, which
// for some versions (3.30) lies one unit in the last place away from the nearest to major.minor.
void DOSVERS(Library& lib) {
  const double version = static_cast<double>(dos_version_number(lib)) * 0.01;
  lib.host.post_double(version);
}

void DOSMEM(Library& lib) {
  pc::Regs r;
  lib.machine.intr(kMemorySizeInterrupt, r);
  lib.host.post_long(static_cast<int32_t>(r.ax));
}

// The refused allocation is the normal path: DOS answers with carry and error 8 (not enough memory) and the
// largest free block in BX, so neither is examined and nothing is allocated.
void FRE(Library& lib) {
  pc::Regs r;
  r.set_ah(kAllocateMemory);
  r.bx = kImpossibleParagraphs;
  lib.machine.intr(kDosInterrupt, r);
  const uint32_t bytes = static_cast<uint32_t>(r.bx) * kBytesPerParagraph;
  lib.host.post_long(static_cast<int32_t>(bytes));
}

}  // namespace extlib
