#pragma once

#include <array>
#include <cstdint>

#include "pc/far_ptr.hpp"
#include "pc/memory.hpp"

// Tokens of zero-terminated texts in modelled memory, and the plain copies that the file search uses.
// Lengths, positions and counts are 16-bit; the texts lie in one segment each, their offsets wrapping
// within it as the 8086's string instructions do.
namespace extlib {

// The delimiters used when a caller gives none: blank and punctuation, tab, line feed, carriage return,
// and 8Ah and 8Dh, the line feed and carriage return with the high bit that some editors leave behind.
inline constexpr std::array<uint8_t, 23> token_default_delimiters = {
    0x20, 0x2E, 0x2C, 0x21, 0x3F, 0x2F, 0x3B, 0x3A, 0x28, 0x29, 0x5E, 0x23,
    0x26, 0x25, 0x2B, 0x2D, 0x2A, 0x22, 0x09, 0x0A, 0x0D, 0x8A, 0x8D,
};

struct TokenSpan {
  pc::FarPtr start;       // the token's first byte; for no token, just behind the last token found
  uint16_t length = 0;    // 0 when there is no such token
  uint16_t position = 0;  // 1-based offset of start in the text; 0 whenever length is 0
};

// The n-th token (from 1; -1 the last) of text, tokens being maximal runs of bytes not in the zero-terminated
// delimiter set; a null or empty set means token_default_delimiters. n = 0 reads nothing; other negative
// numbers find no token. The text is read only as far as the answer needs.
TokenSpan token_locate(const pc::Memory& mem, pc::FarPtr text, pc::FarPtr delimiters, int16_t n);

// Copies the n-th token (every negative n meaning the last) to destination with a terminator, or the empty
// text when there is none. The destination holds capacity bytes, the terminator included: a longer token is
// cut to capacity - 1 bytes, and a capacity of 0 writes nothing. Returns destination.
pc::FarPtr token_copy(pc::Memory& mem, pc::FarPtr text, pc::FarPtr delimiters, int16_t n,
                      pc::FarPtr destination, uint16_t capacity);

// Copies exactly count bytes, whatever they hold, and a terminator at destination + count. Returns
// destination.
pc::FarPtr text_copy_n(pc::Memory& mem, pc::FarPtr destination, pc::FarPtr source, uint16_t count);

// Copies the source text with its terminator. Returns destination.
pc::FarPtr text_copy(pc::Memory& mem, pc::FarPtr destination, pc::FarPtr source);

}  // namespace extlib
