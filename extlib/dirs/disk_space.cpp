#include <cstdint>

#include "extlib/dirs/dirs.hpp"
#include "extlib/dirs/dos_calls.hpp"
#include "extlib/doserr/dos_error.hpp"
#include "extlib/host/host_text.hpp"
#include "extlib/library.hpp"
#include "pc/regs.hpp"

namespace extlib {

namespace {
constexpr uint64_t kMostFreeBytes = 2147483647;  // the largest result a signed 32-bit number holds
}  // namespace

int32_t disk_free_bytes(Library& lib, pc::FarPtr drive_text) {
  lib.dos_error.last_code = 0;
  pc::Regs r;
  r.set_ah(dirs::kFreeSpace);
  r.set_dl(static_cast<uint8_t>(path_drive_number(lib, drive_text)));
  lib.machine.intr(dirs::kDosInterrupt, r);
  // Function 36h reports a drive that does not exist with AX = FFFFh, not with the carry flag.
  if (r.ax == dirs::kNoSuchDrive) {
    dos_record_error(lib, dirs::kInvalidDriveCode);
    return -1;
  }
  // AX sectors per cluster, CX bytes per sector, BX free clusters. A FAT cluster holds at most 32768
  // bytes, which keeps the product below 2^31; a drive that reports clusters of 64 KiB or more must not
  // lose its cluster size to 16 bits and show as empty, so the whole product is taken and held to what
  // the signed result can carry.
  const uint32_t cluster_bytes = static_cast<uint32_t>(r.ax) * static_cast<uint32_t>(r.cx);
  const uint64_t free_bytes = static_cast<uint64_t>(cluster_bytes) * static_cast<uint64_t>(r.bx);
  return static_cast<int32_t>(free_bytes < kMostFreeBytes ? free_bytes : kMostFreeBytes);
}

void DISKSPACE(Library& lib) {
  const pc::FarPtr drive = lib.host.arg_count(0) == 0 ? lib.empty_text : arg_text_or_empty(lib, 1);
  lib.host.post_long(disk_free_bytes(lib, drive));
}

}  // namespace extlib
