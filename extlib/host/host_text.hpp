#pragma once

#include <cstdint>

#include "pc/far_ptr.hpp"

namespace extlib {

struct Library;

struct TextCopy {
  pc::FarPtr block;     // from host_alloc; the caller owns it
  uint16_t length = 0;  // characters, without the terminator
};

// Copies text argument n into a block of its own: its characters and the terminator. A text of 65535
// characters keeps its first 65534, since the block's size (length + 1) must fit host_alloc's 16 bits; an
// argument that is not text gives a block holding only the terminator.
TextCopy param_text_dup(Library& lib, uint16_t n);

// Posts the first length characters of the block as the function's result and releases the block.
void return_text_free(Library& lib, pc::FarPtr block, uint16_t length);

// Text argument n, or the library's empty text when the argument is absent or not text, so that a
// function which hands the text to DOS never passes a null pointer.
pc::FarPtr arg_text_or_empty(Library& lib, uint16_t n);

}  // namespace extlib
