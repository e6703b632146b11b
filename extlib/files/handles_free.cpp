#include <array>

#include "extlib/files/dos_call.hpp"
#include "extlib/files/files.hpp"
#include "extlib/library.hpp"

namespace extlib {

namespace {
constexpr uint16_t kMostCounted = 255;
}  // namespace

// Every handle that DOS gives for "nul" takes one of the program's free entries, so the count of opens
// before DOS refuses (too many open files) is the count of free handles. The refusal is expected: its code
// is not recorded, and the error code of the program's last file call stays as it was.
uint16_t handles_free(Library& lib) {
  std::array<uint16_t, kMostCounted> opened{};
  uint16_t count = 0;
  while (count < kMostCounted) {
    pc::Regs r;
    r.ax = static_cast<uint16_t>((files_dos::kOpen << 8) | files_dos::kOpenRead);
    r.ds = lib.files.nul_name.seg;
    r.dx = lib.files.nul_name.off;
    files_dos::call(lib, r);
    if (r.cf) break;
    opened[count] = r.ax;
    ++count;
  }
  for (uint16_t i = count; i > 0; --i) {
    pc::Regs r;
    r.set_ah(files_dos::kClose);
    r.bx = opened[i - 1];
    files_dos::call(lib, r);
  }
  return count;
}

}  // namespace extlib
