#include "pc/machine.hpp"

#include <utility>

#include "pc/memory_map.hpp"

namespace pc {

namespace {
// Each entry point holds a two-byte trap (FEh 38h, an opcode that real processors reject, so nothing but the
// model can run it) followed by an IRET; its first byte is never CFh.
constexpr uint8_t kTrapEntry[] = {0xFE, 0x38, 0xCF, 0x90};
}  // namespace

Machine::Machine(CpuClass cpu_class) : cpu_(cpu_class), next_rom_entry_(memory_map::kRomServiceOffset) {}

FarPtr Machine::add_rom_service(Service service) {
  const FarPtr entry{memory_map::kRomSegment, next_rom_entry_};
  next_rom_entry_ = static_cast<uint16_t>(next_rom_entry_ + sizeof kTrapEntry);
  add_service(entry, std::move(service));
  return entry;
}

void Machine::add_service(FarPtr entry, Service service) {
  for (uint16_t i = 0; i < sizeof kTrapEntry; ++i)
    memory_.write8(entry + i, kTrapEntry[i]);
  services_[entry.linear()] = std::move(service);
}

void Machine::intr(uint8_t n, Regs& regs) {
  const FarPtr target = vector(n);
  auto it = services_.end();
  if (!target.is_null() && memory_.read8(target) != kIret) it = services_.find(target.linear());
  if (it == services_.end()) {
    trace_.interrupt(n, regs, regs, true);
    return;
  }
  if (!trace_.active()) {
    it->second(regs);
    return;
  }
  const Regs before = regs;
  it->second(regs);
  trace_.interrupt(n, before, regs, false);
}

uint8_t Machine::in8(uint16_t port) {
  const uint8_t v = ports_.in8(port);
  trace_.port_in(port, v);
  return v;
}

void Machine::out8(uint16_t port, uint8_t value) {
  trace_.port_out(port, value);
  ports_.out8(port, value);
}

}  // namespace pc
