#include "extlib/box/box.hpp"
#include "extlib/box/box_frame.hpp"
#include "extlib/library.hpp"

namespace extlib {

uint16_t box_copy_frame_text(Library& lib, pc::FarPtr text) {
  if (text.is_null()) return 0;
  const pc::Memory& mem = lib.machine.memory();
  uint16_t n = 0;
  for (; n < lib.box.frame.size(); ++n) {
    const uint8_t c = mem.read8(text + n);
    if (c == 0) break;
    lib.box.frame[n] = c;
  }
  return n;
}

void box_set_frame(Library& lib, pc::FarPtr text) {
  box_copy_frame_text(lib, text);
}

pc::FarPtr box_get_frame(Library& lib, pc::FarPtr buffer) {
  pc::Memory& mem = lib.machine.memory();
  const uint16_t n = static_cast<uint16_t>(lib.box.frame.size());
  for (uint16_t i = 0; i < n; ++i)
    mem.write8(buffer + i, lib.box.frame[i]);
  mem.write8(buffer + n, 0);
  return buffer;
}

void box_set_title(Library& lib, pc::FarPtr text, int16_t position, int16_t attribute) {
  BoxStyle& box = lib.box;
  uint16_t n = 0;
  if (!text.is_null()) {
    const pc::Memory& mem = lib.machine.memory();
    for (; n < BoxStyle::kTitleMax; ++n) {
      const uint8_t c = mem.read8(text + n);
      if (c == 0) break;
      box.title_text[n] = c;
    }
  }
  box.title_text[n] = 0;
  box.title_length = n;
  box.title_position = position;
  const uint16_t source = attribute < 0 ? lib.video.default_attribute : static_cast<uint16_t>(attribute);
  box.title_attribute = static_cast<uint8_t>(source & 0xFF);
}

pc::FarPtr box_get_title(Library& lib, pc::FarPtr buffer) {
  pc::Memory& mem = lib.machine.memory();
  const BoxStyle& box = lib.box;
  uint16_t n = box.title_length;
  if (n > BoxStyle::kTitleMax) n = BoxStyle::kTitleMax;
  for (uint16_t i = 0; i < n; ++i)
    mem.write8(buffer + i, box.title_text[i]);
  mem.write8(buffer + n, 0);
  return buffer;
}

}  // namespace extlib
