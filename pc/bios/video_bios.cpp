#include "pc/bios/video_bios.hpp"

#include <memory>

#include "pc/bios/bios_data_area.hpp"

namespace pc::bios {

namespace {
constexpr uint8_t kVideoInterrupt = 0x10;
constexpr uint8_t kPages = 8;  // cursor positions kept in the data area, one word a page
constexpr uint8_t kCrtcCursorHigh = 0x0E;
constexpr uint8_t kCrtcCursorLow = 0x0F;
constexpr uint8_t kEgaInformation = 0x10;   // BL of function 12h
constexpr uint8_t kReadCombination = 0x00;  // AL of function 1Ah
constexpr uint8_t kNoDisplay = 0x00;
constexpr uint8_t kSwitchesColour = 0x09;  // enhanced colour display, high resolution
constexpr uint8_t kSwitchesMono = 0x0B;    // monochrome display
}  // namespace

VideoBios::VideoBios(Machine& m, const VideoRom& rom) : m_(m), rom_(rom) {
  for (Entry& e : table_)
    e = {"UNSUPPORTED", &VideoBios::unsupported};
  table_[0x02] = {"SET CURSOR POSITION", &VideoBios::set_cursor_position};
  table_[0x03] = {"GET CURSOR POSITION AND SIZE", &VideoBios::get_cursor_position};
  table_[0x0F] = {"GET CURRENT VIDEO MODE", &VideoBios::get_video_mode};
  if (rom_.ega_information) table_[0x12] = {"ALTERNATE FUNCTION SELECT", &VideoBios::alternate_select};
  if (rom_.display_combination) table_[0x1A] = {"DISPLAY COMBINATION", &VideoBios::display_combination};
}

void VideoBios::call(Regs& r) {
  (this->*table_[r.ah()].fn)(r);
}

// A function this BIOS lacks returns with every register as it was: that is how a caller tells.
void VideoBios::unsupported(Regs&) {}

// BH page, DH row, DL column. The position of the active page also moves the hardware cursor, through the
// CRT controller whose base port the data area names. Pages beyond the eight that the data area keeps are
// ignored.
void VideoBios::set_cursor_position(Regs& r) {
  if (r.bh() >= kPages) return;
  Memory& mem = m_.memory();
  mem.write16(bda::at(static_cast<uint16_t>(bda::kCursorPos + 2 * r.bh())), r.dx);
  if (r.bh() != mem.read8(bda::at(bda::kActivePage))) return;
  const uint16_t columns = mem.read16(bda::at(bda::kColumns));
  const uint16_t bytes = static_cast<uint16_t>(2 * (r.dh() * columns + r.dl()));
  const uint16_t address = static_cast<uint16_t>(
      static_cast<uint16_t>(bytes + mem.read16(bda::at(bda::kPageOffset))) / 2);  // in words
  const uint16_t base = mem.read16(bda::at(bda::kCrtcBase));
  Ports& ports = m_.ports();  // the BIOS's own port accesses are not the program's
  ports.out8(base, kCrtcCursorHigh);
  ports.out8(static_cast<uint16_t>(base + 1), static_cast<uint8_t>(address >> 8));
  ports.out8(base, kCrtcCursorLow);
  ports.out8(static_cast<uint16_t>(base + 1), static_cast<uint8_t>(address & 0xFF));
}

// BH page -> DH row, DL column, CX cursor type (CH start line, CL end line). A page beyond the eight gives
// row and column 0.
void VideoBios::get_cursor_position(Regs& r) {
  const Memory& mem = m_.memory();
  r.cx = mem.read16(bda::at(bda::kCursorType));
  r.dx = r.bh() < kPages ? mem.read16(bda::at(static_cast<uint16_t>(bda::kCursorPos + 2 * r.bh()))) : 0;
}

// AL mode, AH columns, BH active page.
void VideoBios::get_video_mode(Regs& r) {
  const Memory& mem = m_.memory();
  r.set_al(mem.read8(bda::at(bda::kVideoMode)));
  r.set_ah(mem.read8(bda::at(bda::kColumns)));
  r.set_bh(mem.read8(bda::at(bda::kActivePage)));
}

// Only BL=10h, return EGA information, is modelled: BH 0 while the CRT controller sits at 3Dxh (colour),
// 1 at 3Bxh (monochrome); BL memory size; CH feature bits; CL switch settings.
void VideoBios::alternate_select(Regs& r) {
  if (r.bl() != kEgaInformation) return;
  const bool mono = m_.memory().read16(bda::at(bda::kCrtcBase)) == kMonoCrtcBase;
  r.set_bh(mono ? 1 : 0);
  r.set_bl(rom_.memory_code);
  r.set_ch(0);
  r.set_cl(mono ? kSwitchesMono : kSwitchesColour);
}

// AL=00h read display combination code: AL = 1Ah, BL active display, BH alternate display (none).
void VideoBios::display_combination(Regs& r) {
  if (r.al() != kReadCombination) return;
  r.set_al(0x1A);
  r.set_bl(rom_.active_display);
  r.set_bh(kNoDisplay);
}

void install_video_bios(Machine& m, const Profile& p) {
  const VideoRom rom = video_rom(p);
  set_video_data_area(m.memory(), p, rom);
  auto bios = std::make_shared<VideoBios>(m, rom);
  m.set_vector(kVideoInterrupt, m.add_rom_service([bios](Regs& r) { bios->call(r); }));
}

}  // namespace pc::bios
