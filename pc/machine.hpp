#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>

#include "pc/cpu.hpp"
#include "pc/far_ptr.hpp"
#include "pc/memory.hpp"
#include "pc/ports.hpp"
#include "pc/regs.hpp"
#include "pc/trace.hpp"

namespace pc {

// A modelled service (DOS, a BIOS function group, a driver): it sees the registers as INT n passed them and
// leaves its answer in them.
using Service = std::function<void(Regs&)>;

// The machine as the library sees it: memory, ports, the processor and INT n through the vector table.
// The second half of the interface is for whoever builds the machine (the modelled PC and tests).
class Machine {
 public:
  explicit Machine(CpuClass cpu_class);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // --- what the library may touch ---
  Memory& memory() { return memory_; }
  const Memory& memory() const { return memory_; }
  Cpu& cpu() { return cpu_; }
  // INT n: through the vector at 0000:4n. A null vector or one that points at an IRET byte returns at once
  // with the registers unchanged; so does a vector that points at memory where no service lives.
  void intr(uint8_t n, Regs& regs);
  uint8_t in8(uint16_t port);
  void out8(uint16_t port, uint8_t value);

  // --- building and inspecting the machine ---
  Ports& ports() { return ports_; }
  Trace& trace() { return trace_; }
  // Places a service entry in the ROM area and returns its address.
  FarPtr add_rom_service(Service service);
  // Places a service entry at a given address (a driver's code in its own segment).
  void add_service(FarPtr entry, Service service);
  void set_vector(uint8_t n, FarPtr target) { memory_.write_far({0, static_cast<uint16_t>(n * 4)}, target); }
  FarPtr vector(uint8_t n) const { return memory_.read_far({0, static_cast<uint16_t>(n * 4)}); }

  static constexpr uint8_t kIret = 0xCF;

 private:
  Memory memory_;
  Cpu cpu_;
  Ports ports_;
  Trace trace_;
  std::unordered_map<uint32_t, Service> services_;
  uint16_t next_rom_entry_;
};

}  // namespace pc
