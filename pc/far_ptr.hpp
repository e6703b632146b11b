#pragma once

#include <cstdint>

namespace pc {

// A real-mode segment:offset address. Adding to it moves the offset only, with the 16-bit wrap-around that
// the 8086 applies within a segment; the linear address wraps at 1 MiB as it does with the A20 line off.
struct FarPtr {
  uint16_t seg = 0;
  uint16_t off = 0;

  constexpr bool is_null() const { return seg == 0 && off == 0; }
  constexpr uint32_t linear() const { return ((static_cast<uint32_t>(seg) << 4) + off) & 0xFFFFFu; }
  constexpr FarPtr operator+(uint16_t delta) const { return {seg, static_cast<uint16_t>(off + delta)}; }
  constexpr FarPtr operator-(uint16_t delta) const { return {seg, static_cast<uint16_t>(off - delta)}; }
  friend constexpr bool operator==(FarPtr, FarPtr) = default;
};

constexpr FarPtr kNullPtr{0, 0};

}  // namespace pc
