#include "pc/bios/keyboard_bios.hpp"

#include <memory>

#include "pc/bios/bios_data_area.hpp"

namespace pc::bios {

namespace {
constexpr uint8_t kKeyboardInterrupt = 0x16;

uint16_t keystroke_word(KeyStroke k) {
  return static_cast<uint16_t>((k.scan << 8) | k.character);
}
}  // namespace

KeyboardBios::KeyboardBios(KeyboardBuffer& keys) : keys_(keys) {
  for (Entry& e : table_)
    e = {"UNSUPPORTED", &KeyboardBios::unsupported};
  table_[0x10] = {"GET ENHANCED KEYSTROKE", &KeyboardBios::get_enhanced_keystroke};
  table_[0x11] = {"CHECK FOR ENHANCED KEYSTROKE", &KeyboardBios::check_enhanced_keystroke};
}

void KeyboardBios::call(Regs& r) {
  (this->*table_[r.ah()].fn)(r);
}

// Only the enhanced read and test are modelled; any other function returns with the registers as they were.
void KeyboardBios::unsupported(Regs&) {}

// AH scan code, AL character, the keystroke taken from the buffer. Extended keys come with AL 00h, the grey
// cursor keys of the enhanced keyboard with AL E0h, unlike function 00h, which hides both kinds. The real
// function waits for a key when none is there; the model has no one to type it, so it returns AX 0000h.
void KeyboardBios::get_enhanced_keystroke(Regs& r) {
  r.ax = keys_.empty() ? 0 : keystroke_word(keys_.pop());
}

// ZF set when the buffer is empty, AX then unchanged. Otherwise ZF clear and AX as function 10h would give
// it, the keystroke left in the buffer for the next read.
void KeyboardBios::check_enhanced_keystroke(Regs& r) {
  if (keys_.empty()) {
    r.zf = true;
    return;
  }
  r.zf = false;
  r.ax = keystroke_word(keys_.peek());
}

void install_keyboard_bios(Machine& m, KeyboardBuffer& keys) {
  m.memory().write8(bda::at(bda::kKeyboardFlags), 0);
  auto bios = std::make_shared<KeyboardBios>(keys);
  m.set_vector(kKeyboardInterrupt, m.add_rom_service([bios](Regs& r) { bios->call(r); }));
}

}  // namespace pc::bios
