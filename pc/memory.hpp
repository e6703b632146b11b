#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/far_ptr.hpp"

namespace pc {

// Something that wants to see accesses to a range of linear addresses (the video adapter watches its text
// memory to tell snow-free from snowy writes). Only one watcher is kept; it costs one compare per access.
class MemoryWatcher {
 public:
  virtual ~MemoryWatcher() = default;
  virtual void on_access(uint32_t linear, bool write) = 0;
};

// The 1 MiB real-mode address space. Words are little-endian; a word at offset FFFFh takes its high byte
// from offset 0000h of the same segment, as the 8086 does.
class Memory {
 public:
  static constexpr uint32_t kSize = 0x100000;

  Memory();

  uint8_t read8(FarPtr p) const {
    const uint32_t a = p.linear();
    notify(a, false);
    return bytes_[a];
  }
  void write8(FarPtr p, uint8_t v) {
    const uint32_t a = p.linear();
    notify(a, true);
    bytes_[a] = v;
  }
  uint16_t read16(FarPtr p) const { return static_cast<uint16_t>(read8(p) | (read8(p + 1) << 8)); }
  void write16(FarPtr p, uint16_t v) {
    write8(p, static_cast<uint8_t>(v & 0xFF));
    write8(p + 1, static_cast<uint8_t>(v >> 8));
  }
  // A far pointer as the 8086 stores it: offset word, then segment word.
  FarPtr read_far(FarPtr p) const { return {read16(p + 2), read16(p)}; }
  void write_far(FarPtr p, FarPtr v) {
    write16(p, v.off);
    write16(p + 2, v.seg);
  }

  // Stores count 16-bit cells starting at p, moving 2 bytes a cell with the segment's offset wrap-around
  // (REP STOSW). Returns the address behind the last cell.
  FarPtr fill16(FarPtr p, uint16_t count, uint16_t cell);

  // Byte copies between modelled memory and the host, each byte at p + i within p's segment.
  void copy_out(FarPtr p, uint8_t* dst, uint32_t count) const;
  void copy_in(FarPtr p, const uint8_t* src, uint32_t count);
  std::vector<uint8_t> bytes_at(FarPtr p, uint32_t count) const;
  void store(FarPtr p, const std::string& bytes);
  // The zero-terminated text at p, at most max_length characters (the terminator is not included).
  std::string cstring(FarPtr p, uint32_t max_length = 0xFFFF) const;
  uint32_t cstring_length(FarPtr p, uint32_t max_length = 0xFFFF) const;

  // Raw access for the modelled hardware and services, which work on linear addresses.
  uint8_t* raw() { return bytes_.data(); }
  const uint8_t* raw() const { return bytes_.data(); }

  void set_watcher(MemoryWatcher* watcher, uint32_t first, uint32_t last) {
    watcher_ = watcher;
    watch_first_ = first;
    watch_last_ = last;
  }

 private:
  bool plain_run(FarPtr p, uint32_t count) const;
  void notify(uint32_t a, bool write) const {
    if (watcher_ != nullptr && a >= watch_first_ && a <= watch_last_) watcher_->on_access(a, write);
  }

  std::vector<uint8_t> bytes_;
  MemoryWatcher* watcher_ = nullptr;
  uint32_t watch_first_ = 0;
  uint32_t watch_last_ = 0;
};

}  // namespace pc
