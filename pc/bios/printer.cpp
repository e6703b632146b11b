#include "pc/bios/printer.hpp"

#include <array>

#include "pc/bios/bios_data_area.hpp"

namespace pc::bios {

void install_printers(Machine& m, const Profile& p) {
  Memory& mem = m.memory();
  const std::array<uint8_t, kPrinterCount> status = p.printer_status;
  m.set_vector(kPrinterInterrupt, m.add_rom_service([&mem, status](Regs& r) {
    if (r.ah() != kPrinterReadStatus) return;
    if (r.dx >= kPrinterCount) return;
    if (mem.read16(bda::at(static_cast<uint16_t>(bda::kLptBase + 2 * r.dx))) == 0) return;
    r.set_ah(status[r.dx]);
  }));
}

}  // namespace pc::bios
