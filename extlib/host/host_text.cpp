#include "extlib/host/host_text.hpp"

#include "extlib/library.hpp"

namespace extlib {

TextCopy param_text_dup(Library& lib, uint16_t n) {
  uint16_t length = lib.host.arg_text_length(n);
  const pc::FarPtr source = lib.host.arg_text(n);
  if (source.is_null()) length = 0;
  if (length == 0xFFFF) length = 0xFFFE;
  const pc::FarPtr block = lib.host.host_alloc(static_cast<uint16_t>(length + 1));
  pc::Memory& mem = lib.machine.memory();
  for (uint16_t i = 0; i < length; ++i)
    mem.write8(block + i, mem.read8(source + i));
  mem.write8(block + length, 0);
  return {block, length};
}

void return_text_free(Library& lib, pc::FarPtr block, uint16_t length) {
  lib.host.post_text_n(block, length);
  lib.host.host_free(block);
}

pc::FarPtr arg_text_or_empty(Library& lib, uint16_t n) {
  const pc::FarPtr p = lib.host.arg_text(n);
  return p.is_null() ? lib.empty_text : p;
}

}  // namespace extlib
