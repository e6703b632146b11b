#pragma once

#include <array>

#include "pc/bios/keyboard_buffer.hpp"
#include "pc/machine.hpp"

namespace pc::bios {

// INT 16h, the BIOS keyboard services, over the keyboard buffer that DOS's console input also reads from.
// Each function is one member; the table indexed by AH names each one this BIOS has.
class KeyboardBios {
 public:
  explicit KeyboardBios(KeyboardBuffer& keys);
  KeyboardBios(const KeyboardBios&) = delete;
  KeyboardBios& operator=(const KeyboardBios&) = delete;

  void call(Regs& r);

 private:
  using Function = void (KeyboardBios::*)(Regs&);
  struct Entry {
    const char* name;
    Function fn;
  };

  void unsupported(Regs& r);
  void get_enhanced_keystroke(Regs& r);    // 10h
  void check_enhanced_keystroke(Regs& r);  // 11h

  KeyboardBuffer& keys_;
  std::array<Entry, 256> table_;
};

// Puts INT 16h on its vector. The shift state at 40h:17h starts with no shift key down and no lock on.
void install_keyboard_bios(Machine& m, KeyboardBuffer& keys);

}  // namespace pc::bios
