#include "pc/bios/equipment.hpp"

#include "pc/bios/bios_data_area.hpp"

namespace pc::bios {

namespace {
constexpr uint16_t kComPorts[4] = {0x3F8, 0x2F8, 0x3E8, 0x2E8};
constexpr uint16_t kLptPorts[3] = {0x378, 0x278, 0x3BC};

uint16_t equipment_video_bits(const Profile& p) {
  if (p.effective_equipment_mono()) return bda::kEquipVideoMono80;
  return p.adapter == Adapter::kCga ? bda::kEquipVideoColour80 : bda::kEquipVideoEgaVga;
}
}  // namespace

void install_equipment(Machine& m, const Profile& p) {
  Memory& mem = m.memory();
  uint16_t equipment = 0x0001;  // one floppy drive
  equipment = static_cast<uint16_t>(equipment | equipment_video_bits(p));
  equipment = static_cast<uint16_t>(equipment | ((p.serial_ports & 0x7) << bda::kEquipSerialShift));
  equipment = static_cast<uint16_t>(equipment | (3u << bda::kEquipPrinterShift));
  mem.write16(bda::at(bda::kEquipment), equipment);
  mem.write16(bda::at(bda::kMemorySize), p.memory_kb);
  for (uint16_t i = 0; i < 4; ++i) {
    const uint16_t base = i < p.serial_ports ? kComPorts[i] : 0;
    mem.write16(bda::at(static_cast<uint16_t>(bda::kComBase + 2 * i)), base);
  }
  for (uint16_t i = 0; i < 3; ++i)
    mem.write16(bda::at(static_cast<uint16_t>(bda::kLptBase + 2 * i)), kLptPorts[i]);

  // INT 11h: get equipment list. INT 12h: get memory size. Both read what the data area holds now.
  m.set_vector(0x11, m.add_rom_service([&mem](Regs& r) { r.ax = mem.read16(bda::at(bda::kEquipment)); }));
  m.set_vector(0x12, m.add_rom_service([&mem](Regs& r) { r.ax = mem.read16(bda::at(bda::kMemorySize)); }));
}

}  // namespace pc::bios
