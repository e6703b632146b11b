#include "extlib/box/box.hpp"
#include "extlib/box/shadow.hpp"
#include "extlib/library.hpp"

namespace extlib {

namespace {
// Argument positions of BOX.
constexpr uint16_t kTop = 1, kLeft = 2, kBottom = 3, kRight = 4, kFrame = 5, kAttribute = 6,
                   kShadowPosition = 7, kShadowAttribute = 8, kShadowCharacters = 9;
}  // namespace

void BOX(Library& lib) {
  host::ExtensionInterface& host = lib.host;
  const uint16_t n = host.arg_count(0);

  // Shadow arguments count for this one box: the switch goes back to what it was afterwards.
  const int16_t kept_switch = lib.shadow.shadow_switch;
  if (n >= kShadowPosition) {
    ShadowStyle& s = lib.shadow;
    s.shadow_switch = 1;
    s.position = host.arg_int(kShadowPosition);
    s.attribute = static_cast<uint16_t>(host.arg_int(kShadowAttribute));
    if (n >= kShadowCharacters) {
      const ShadowCharacters c = shadow_read_characters(lib, host.arg_text(kShadowCharacters));
      s.horizontal = c.horizontal;
      s.vertical = c.vertical;
      s.double_width = c.double_width;
    }
  }

  const int16_t attribute =
      n >= kAttribute ? host.arg_int(kAttribute) : static_cast<int16_t>(lib.video.default_attribute);
  const pc::FarPtr frame = n >= kFrame ? host.arg_text(kFrame) : pc::kNullPtr;

  box_draw(lib, host.arg_int(kTop), host.arg_int(kLeft), host.arg_int(kBottom), host.arg_int(kRight), frame,
           attribute);
  lib.shadow.shadow_switch = kept_switch;
}

}  // namespace extlib
