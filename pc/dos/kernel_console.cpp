#include "pc/dos/kernel.hpp"

namespace pc::dos {

// DL = FFh reads a character without waiting: ZF set when none is waiting; an extended key comes as 00h,
// then its scan code on the next call. Any other DL writes that character to the console (not kept here).
void Kernel::direct_console_io(Regs& r) {
  if (r.dl() != 0xFF) {
    r.set_al(r.dl());
    return;
  }
  if (scan_pending_) {
    scan_pending_ = false;
    r.set_al(pending_scan_);
    r.zf = false;
    return;
  }
  if (keys_.empty()) {
    r.set_al(0);
    r.zf = true;
    return;
  }
  const KeyStroke k = keys_.pop();
  r.zf = false;
  r.set_al(k.character);
  if (k.character == 0) {
    pending_scan_ = k.scan;
    scan_pending_ = true;
  }
}

}  // namespace pc::dos
