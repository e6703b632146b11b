#include "pc/dos/kernel.hpp"

namespace pc::dos {

Kernel::Kernel(Machine& m, const Profile& p, bios::KeyboardBuffer& keys) : m_(m), profile_(p), keys_(keys) {}

const std::array<Kernel::Entry, 256>& Kernel::table() {
  static const std::array<Entry, 256> t = [] {
    std::array<Entry, 256> e{};
    for (Entry& x : e)
      x = {"UNSUPPORTED", &Kernel::unsupported};
    e[0x06] = {"DIRECT CONSOLE I/O", &Kernel::direct_console_io};
    e[0x30] = {"GET DOS VERSION", &Kernel::get_version};
    e[0x35] = {"GET INTERRUPT VECTOR", &Kernel::get_vector};
    return e;
  }();
  return t;
}

void Kernel::install() {
  m_.set_vector(0x21, m_.add_rom_service([this](Regs& r) { call(r); }));
}

void Kernel::call(Regs& r) {
  (this->*table()[r.ah()].fn)(r);
}

// A function number that this DOS lacks: AL = 00h, nothing else changes.
void Kernel::unsupported(Regs& r) {
  r.set_al(0);
}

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

void Kernel::get_version(Regs& r) {
  r.set_al(profile_.dos_major);
  r.set_ah(profile_.dos_minor);
  r.bx = 0xFF00;  // OEM number FFh (Microsoft), no serial number
  r.cx = 0;
}

void Kernel::get_vector(Regs& r) {
  const FarPtr v = m_.vector(r.al());
  r.es = v.seg;
  r.bx = v.off;
}

}  // namespace pc::dos
