#pragma once

#include <cstdint>

#include "extlib/doserr/dos_error.hpp"
#include "extlib/library.hpp"
#include "pc/regs.hpp"

// What the file routines hand to INT 21h, and the one place where they call it.
namespace extlib::files_dos {

constexpr uint8_t kDosInterrupt = 0x21;

constexpr uint8_t kCreate = 0x3C;
constexpr uint8_t kOpen = 0x3D;
constexpr uint8_t kClose = 0x3E;
constexpr uint8_t kRead = 0x3F;
constexpr uint8_t kWrite = 0x40;
constexpr uint8_t kDelete = 0x41;
constexpr uint8_t kSeek = 0x42;
constexpr uint8_t kAttributes = 0x43;
constexpr uint8_t kRename = 0x56;

// Subfunctions of 43h in AL.
constexpr uint8_t kGetAttributes = 0x00;
constexpr uint8_t kSetAttributes = 0x01;

// Open mode 0: read only, compatibility sharing.
constexpr uint8_t kOpenRead = 0x00;

inline void call(Library& lib, pc::Regs& r) {
  lib.machine.intr(kDosInterrupt, r);
}

// Makes the call and, when DOS reports a failure, records its code. True on success.
inline bool call_or_record(Library& lib, pc::Regs& r) {
  call(lib, r);
  if (!r.cf) return true;
  dos_record_error(lib, r.ax);
  return false;
}

// AX and DS:DX for a call that takes a name.
inline pc::Regs named(uint16_t ax, pc::FarPtr name) {
  pc::Regs r;
  r.ax = ax;
  r.ds = name.seg;
  r.dx = name.off;
  return r;
}

constexpr uint16_t function(uint8_t ah, uint8_t al) {
  return static_cast<uint16_t>((ah << 8) | al);
}

}  // namespace extlib::files_dos
