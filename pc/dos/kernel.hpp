#pragma once

#include <array>
#include <cstdint>

#include "pc/bios/keyboard_buffer.hpp"
#include "pc/machine.hpp"
#include "pc/profile.hpp"

namespace pc::dos {

// INT 21h. Each function is one member; the table indexed by AH names it.
class Kernel {
 public:
  Kernel(Machine& m, const Profile& p, bios::KeyboardBuffer& keys);
  Kernel(const Kernel&) = delete;
  Kernel& operator=(const Kernel&) = delete;

  void install();
  void call(Regs& r);

 private:
  using Function = void (Kernel::*)(Regs&);
  struct Entry {
    const char* name;
    Function fn;
  };
  static const std::array<Entry, 256>& table();

  void unsupported(Regs& r);
  void direct_console_io(Regs& r);  // 06h
  void get_version(Regs& r);        // 30h
  void get_vector(Regs& r);         // 35h

  Machine& m_;
  const Profile& profile_;
  bios::KeyboardBuffer& keys_;
  uint8_t pending_scan_ = 0;  // the scan code of an extended key whose 0 byte was read
  bool scan_pending_ = false;
};

}  // namespace pc::dos
