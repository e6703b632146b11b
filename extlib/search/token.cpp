#include "extlib/search/token.hpp"

namespace extlib {

namespace {

// A text holds at most 65535 characters, so its terminator lies at offset FFFFh at the latest; a segment
// with no zero byte in it reads as a text cut there, rather than as one that wraps around for ever.
constexpr uint32_t kLongestText = 0xFFFF;

uint8_t byte_at(const pc::Memory& mem, pc::FarPtr text, uint32_t i) {
  return i >= kLongestText ? uint8_t{0} : mem.read8(text + static_cast<uint16_t>(i));
}

// One flag a byte value, so that each byte of the text costs one lookup whatever the set's size. The
// terminator is never a delimiter: it ends the text.
struct DelimiterTable {
  std::array<bool, 256> is{};

  DelimiterTable(const pc::Memory& mem, pc::FarPtr set) {
    if (set.is_null() || mem.read8(set) == 0) {
      for (const uint8_t b : token_default_delimiters)
        is[b] = true;
      return;
    }
    uint32_t i = 0;
    for (uint8_t b = byte_at(mem, set, i); b != 0; b = byte_at(mem, set, ++i))
      is[b] = true;
  }
};

}  // namespace

TokenSpan token_locate(const pc::Memory& mem, pc::FarPtr text, pc::FarPtr delimiters, int16_t n) {
  if (n == 0) return {text, 0, 0};
  const DelimiterTable delim(mem, delimiters);
  uint16_t count = 0;
  TokenSpan last{text, 0, 0};
  uint32_t end_of_last = 0;
  uint32_t i = 0;
  for (;;) {
    uint8_t b = byte_at(mem, text, i);
    while (b != 0 && delim.is[b])
      b = byte_at(mem, text, ++i);
    if (b == 0) break;
    const uint32_t start = i;
    count = static_cast<uint16_t>(count + 1);
    while (b != 0 && !delim.is[b])
      b = byte_at(mem, text, ++i);
    end_of_last = i;
    last = {text + static_cast<uint16_t>(start), static_cast<uint16_t>(i - start),
            static_cast<uint16_t>(start + 1)};
    if (n > 0 && count == static_cast<uint16_t>(n)) return last;
    if (b == 0) break;
    ++i;
  }
  if (n == -1 && count > 0) return last;
  return {text + static_cast<uint16_t>(end_of_last), 0, 0};
}

pc::FarPtr token_copy(pc::Memory& mem, pc::FarPtr text, pc::FarPtr delimiters, int16_t n,
                      pc::FarPtr destination, uint16_t capacity) {
  if (capacity == 0) return destination;
  const TokenSpan span = token_locate(mem, text, delimiters, n < 0 ? int16_t{-1} : n);
  const uint16_t room = static_cast<uint16_t>(capacity - 1);
  return text_copy_n(mem, destination, span.start, span.length < room ? span.length : room);
}

pc::FarPtr text_copy_n(pc::Memory& mem, pc::FarPtr destination, pc::FarPtr source, uint16_t count) {
  for (uint16_t i = 0; i < count; ++i)
    mem.write8(destination + i, mem.read8(source + i));
  mem.write8(destination + count, 0);
  return destination;
}

pc::FarPtr text_copy(pc::Memory& mem, pc::FarPtr destination, pc::FarPtr source) {
  uint32_t i = 0;
  for (uint8_t b = byte_at(mem, source, i); b != 0; b = byte_at(mem, source, ++i))
    mem.write8(destination + static_cast<uint16_t>(i), b);
  mem.write8(destination + static_cast<uint16_t>(i), 0);
  return destination;
}

}  // namespace extlib
