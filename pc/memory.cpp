#include "pc/memory.hpp"

#include <algorithm>
#include <cstring>

namespace pc {

Memory::Memory() : bytes_(kSize, 0) {}

// A run of bytes that needs no wrap-around and that no watcher wants to see can be copied in one go.
bool Memory::plain_run(FarPtr p, uint32_t count) const {
  const uint32_t start = p.linear();
  if (static_cast<uint32_t>(p.off) + count > 0x10000 || start + count > kSize) return false;
  return watcher_ == nullptr || start + count <= watch_first_ || start > watch_last_;
}

FarPtr Memory::fill16(FarPtr p, uint16_t count, uint16_t cell) {
  const uint32_t bytes = static_cast<uint32_t>(count) * 2;
  const uint32_t start = p.linear();
  if (plain_run(p, bytes)) {
    uint8_t* out = bytes_.data() + start;
    const uint8_t lo = static_cast<uint8_t>(cell & 0xFF);
    const uint8_t hi = static_cast<uint8_t>(cell >> 8);
    if (lo == hi) {
      std::memset(out, lo, bytes);
    } else {
      for (uint32_t i = 0; i < bytes; i += 2) {
        out[i] = lo;
        out[i + 1] = hi;
      }
    }
    return p + static_cast<uint16_t>(bytes);
  }
  for (uint16_t i = 0; i < count; ++i) {
    write16(p, cell);
    p = p + 2;
  }
  return p;
}

void Memory::copy_out(FarPtr p, uint8_t* dst, uint32_t count) const {
  if (count == 0) return;
  if (plain_run(p, count)) {
    std::memcpy(dst, bytes_.data() + p.linear(), count);
    return;
  }
  for (uint32_t i = 0; i < count; ++i)
    dst[i] = read8(p + static_cast<uint16_t>(i));
}

void Memory::copy_in(FarPtr p, const uint8_t* src, uint32_t count) {
  if (count == 0) return;
  if (plain_run(p, count)) {
    std::memcpy(bytes_.data() + p.linear(), src, count);
    return;
  }
  for (uint32_t i = 0; i < count; ++i)
    write8(p + static_cast<uint16_t>(i), src[i]);
}

std::vector<uint8_t> Memory::bytes_at(FarPtr p, uint32_t count) const {
  std::vector<uint8_t> out(count);
  copy_out(p, out.data(), count);
  return out;
}

void Memory::store(FarPtr p, const std::string& bytes) {
  copy_in(p, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
}

uint32_t Memory::cstring_length(FarPtr p, uint32_t max_length) const {
  const uint32_t start = p.linear();
  const uint32_t span = std::min<uint32_t>(max_length, 0x10000u - p.off);
  if (plain_run(p, span)) {
    const void* zero = std::memchr(bytes_.data() + start, 0, span);
    if (zero != nullptr)
      return static_cast<uint32_t>(static_cast<const uint8_t*>(zero) - (bytes_.data() + start));
    if (span == max_length) return span;
  }
  uint32_t n = 0;
  while (n < max_length && read8(p + static_cast<uint16_t>(n)) != 0)
    ++n;
  return n;
}

std::string Memory::cstring(FarPtr p, uint32_t max_length) const {
  const uint32_t n = cstring_length(p, max_length);
  std::string out(n, '\0');
  copy_out(p, reinterpret_cast<uint8_t*>(out.data()), n);
  return out;
}

}  // namespace pc
