#pragma once

#include <cstdint>

namespace pc {

// The registers that a real-mode INT instruction hands to a service and gets back, with the two flags that
// DOS, the BIOS and the drivers report through.
struct Regs {
  uint16_t ax = 0;
  uint16_t bx = 0;
  uint16_t cx = 0;
  uint16_t dx = 0;
  uint16_t si = 0;
  uint16_t di = 0;
  uint16_t bp = 0;
  uint16_t ds = 0;
  uint16_t es = 0;
  bool cf = false;
  bool zf = false;

  static constexpr uint8_t lo(uint16_t r) { return static_cast<uint8_t>(r & 0xFF); }
  static constexpr uint8_t hi(uint16_t r) { return static_cast<uint8_t>(r >> 8); }
  static constexpr void set_lo(uint16_t& r, uint8_t v) { r = static_cast<uint16_t>((r & 0xFF00) | v); }
  static constexpr void set_hi(uint16_t& r, uint8_t v) { r = static_cast<uint16_t>((r & 0x00FF) | (v << 8)); }

  constexpr uint8_t al() const { return lo(ax); }
  constexpr uint8_t ah() const { return hi(ax); }
  constexpr uint8_t bl() const { return lo(bx); }
  constexpr uint8_t bh() const { return hi(bx); }
  constexpr uint8_t cl() const { return lo(cx); }
  constexpr uint8_t ch() const { return hi(cx); }
  constexpr uint8_t dl() const { return lo(dx); }
  constexpr uint8_t dh() const { return hi(dx); }
  constexpr void set_al(uint8_t v) { set_lo(ax, v); }
  constexpr void set_ah(uint8_t v) { set_hi(ax, v); }
  constexpr void set_bl(uint8_t v) { set_lo(bx, v); }
  constexpr void set_bh(uint8_t v) { set_hi(bx, v); }
  constexpr void set_cl(uint8_t v) { set_lo(cx, v); }
  constexpr void set_ch(uint8_t v) { set_hi(cx, v); }
  constexpr void set_dl(uint8_t v) { set_lo(dx, v); }
  constexpr void set_dh(uint8_t v) { set_hi(dx, v); }

  friend constexpr bool operator==(const Regs&, const Regs&) = default;
};

}  // namespace pc
