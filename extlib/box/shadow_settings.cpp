#include "extlib/box/shadow.hpp"
#include "extlib/library.hpp"

namespace extlib {

namespace {
constexpr int16_t kReadOnly = -2;  // also stands for the initial position and attribute
constexpr ShadowStyle kInitial{};
}  // namespace

ShadowCharacters shadow_read_characters(Library& lib, pc::FarPtr text) {
  ShadowCharacters c;
  if (text.is_null()) return c;
  const pc::Memory& mem = lib.machine.memory();
  c.horizontal = mem.read8(text);
  if (c.horizontal == 0) return c;
  c.vertical = mem.read8(text + 1);
  if (c.vertical == 0) return c;
  c.double_width = mem.read8(text + 2);
  return c;
}

void shadow_set_style(Library& lib, int16_t position, int16_t attribute, pc::FarPtr characters) {
  ShadowStyle& s = lib.shadow;
  s.position = position == kReadOnly ? kInitial.position : position;
  s.attribute = attribute == kReadOnly ? kInitial.attribute : static_cast<uint16_t>(attribute);
  if (characters.is_null()) {
    s.position = kInitial.position;
    s.attribute = kInitial.attribute;
    s.horizontal = kInitial.horizontal;
    s.vertical = kInitial.vertical;
    s.double_width = kInitial.double_width;
    return;
  }
  const ShadowCharacters c = shadow_read_characters(lib, characters);
  s.horizontal = c.horizontal;
  s.vertical = c.vertical;
  s.double_width = c.double_width;
}

int16_t shadow_enable(Library& lib, int16_t value) {
  const int16_t was = lib.shadow.shadow_switch;
  if (value != kReadOnly) lib.shadow.shadow_switch = value;
  return was;
}

void SHADOWTYPE(Library& lib) {
  host::ExtensionInterface& host = lib.host;
  shadow_set_style(lib, host.arg_int(1), host.arg_int(2), host.arg_text(3));
}

}  // namespace extlib
