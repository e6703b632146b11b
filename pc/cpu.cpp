#include "pc/cpu.hpp"

namespace pc {

std::string_view cpu_class_name(CpuClass c) {
  switch (c) {
    case CpuClass::k8086:
      return "8086";
    case CpuClass::k80186:
      return "80186";
    case CpuClass::k80286:
      return "80286";
    case CpuClass::k80386:
      return "80386";
    case CpuClass::k80486:
      return "80486";
  }
  return "?";
}

uint16_t Cpu::flags() const {
  uint16_t v = static_cast<uint16_t>((flags_ & 0x0FD5) | 0x0002);  // the defined flags; bit 1 is fixed at 1
  switch (class_) {
    case CpuClass::k8086:
    case CpuClass::k80186:
      return static_cast<uint16_t>(v | 0xF000);  // bits 12-15 are not implemented and read as 1
    case CpuClass::k80286:
      return v;  // in real mode IOPL and NT cannot be set: bits 12-15 read as 0
    case CpuClass::k80386:
    case CpuClass::k80486:
      return static_cast<uint16_t>(v | (flags_ & 0x7000));  // IOPL and NT keep what was written; bit 15 is 0
  }
  return v;
}

uint16_t Cpu::shl16(uint16_t value, uint8_t count) const {
  const unsigned n = class_ == CpuClass::k8086 ? count : (count & 0x1Fu);
  if (n >= 16) return 0;
  return static_cast<uint16_t>(value << n);
}

}  // namespace pc
