#include "extlib/library.hpp"
#include "extlib/sysinfo/sysinfo.hpp"
#include "pc/regs.hpp"

namespace extlib {

namespace {
constexpr uint8_t kDosInterrupt = 0x21;
constexpr uint8_t kGetVector = 0x35;
constexpr uint8_t kEmsInterrupt = 0x67;
constexpr uint8_t kEmsGetPageCounts = 0x42;
constexpr uint8_t kEmsStatusOk = 0x00;

// The expanded-memory manager is a character device; its header carries this name at offset 0Ah, and its
// INT 67h handler lies in the same segment.
constexpr uint16_t kDeviceNameOffset = 0x000A;
constexpr char kEmsDeviceName[8] = {'E', 'M', 'M', 'X', 'X', 'X', 'X', '0'};

constexpr uint32_t kKilobytesPerPage = 16;

bool device_name_matches(const pc::Memory& mem, uint16_t segment) {
  const pc::FarPtr name{segment, kDeviceNameOffset};
  for (uint16_t i = 0; i < sizeof kEmsDeviceName; ++i) {
    if (mem.read8(name + i) != static_cast<uint8_t>(kEmsDeviceName[i])) return false;
  }
  return true;
}
}  // namespace

uint16_t ems_present(Library& lib) {
  EmsState& ems = lib.ems;
  if (ems.present == 1) {
    pc::Regs r;
    r.set_ah(kGetVector);
    r.set_al(kEmsInterrupt);
    lib.machine.intr(kDosInterrupt, r);
    ems.present = device_name_matches(lib.machine.memory(), r.es) ? 1 : 0;
  }
  ems.status = static_cast<int16_t>(~ems.present);
  return ems.present;
}

int16_t ems_set_status(Library& lib, uint16_t word) {
  lib.ems.status = static_cast<int16_t>(static_cast<int8_t>(pc::Regs::hi(word)));
  return lib.ems.status;
}

int16_t ems_get_status(Library& lib) {
  return lib.ems.status;
}

void ISEMS(Library& lib) {
  lib.host.post_logical(ems_present(lib) == 1 ? 1 : 0);
}

// A driver that fails function 42h leaves DX undefined; the total is then unknown, and 0 is what callers
// already take as no expanded memory.
void EXPMEM(Library& lib) {
  if (ems_present(lib) == 0) {
    lib.host.post_long(0);
    return;
  }
  pc::Regs r;
  r.set_ah(kEmsGetPageCounts);
  lib.machine.intr(kEmsInterrupt, r);
  if (r.ah() != kEmsStatusOk) {
    lib.host.post_long(0);
    return;
  }
  // 2048 pages or more overflow 16 bits as kilobytes; the product is formed in 32.
  const uint32_t kilobytes = static_cast<uint32_t>(r.dx) * kKilobytesPerPage;
  lib.host.post_long(static_cast<int32_t>(kilobytes));
}

}  // namespace extlib
