#pragma once

#include <cstdint>

#include "pc/far_ptr.hpp"

namespace extlib {

struct Library;

// The copy that box_set_frame and box_draw share: up to nine characters of text, up to its terminator, onto
// the frame characters and the fill character. Returns the number copied; a null text copies none.
uint16_t box_copy_frame_text(Library& lib, pc::FarPtr text);

}  // namespace extlib
