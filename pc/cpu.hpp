#pragma once

#include <cstdint>
#include <string_view>

namespace pc {

enum class CpuClass { k8086, k80186, k80286, k80386, k80486 };

std::string_view cpu_class_name(CpuClass c);

// The processor as far as the library can observe it: the interrupt-enable flag and the flag register as
// PUSHF reads it after a POPF, and how SHL r16, CL treats a count of 32 or more.
class Cpu {
 public:
  static constexpr uint16_t kInterruptFlag = 0x0200;

  explicit Cpu(CpuClass c) : class_(c) {}

  CpuClass cpu_class() const { return class_; }

  void cli() { flags_ = static_cast<uint16_t>(flags_ & ~kInterruptFlag); }
  void sti() { flags_ = static_cast<uint16_t>(flags_ | kInterruptFlag); }
  bool interrupts_enabled() const { return (flags_ & kInterruptFlag) != 0; }

  // PUSHF: what the flag register reads as.
  uint16_t flags() const;
  // POPF: bits 12-15 behave as each processor class keeps them in real mode.
  void set_flags(uint16_t value) { flags_ = value; }

  // SHL of a 16-bit register by CL: the 8086 shifts by the whole count, the 80186 and later mask it to 5
  // bits.
  uint16_t shl16(uint16_t value, uint8_t count) const;

 private:
  CpuClass class_;
  uint16_t flags_ = 0x0202;  // bit 1 always reads 1; interrupts enabled, as a program starts
};

}  // namespace pc
