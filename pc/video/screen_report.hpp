#pragma once

#include <ostream>

#include "pc/memory.hpp"
#include "pc/profile.hpp"
#include "pc/video/video_hardware.hpp"

namespace pc::video {

// The shown page, one line a row, characters in code page 437 as UTF-8 (byte 0 as a space):
// - text: the characters only;
// - ansi: the same with each cell's attribute as terminal colours (or, on a monochrome display, as
//   intensity, underline, reverse and hidden);
// - dump: "screen ROWS COLS SEGMENT OFFSET", the character lines, "attributes", then a line a row of each
//   cell's attribute as two upper-case hex digits.
// Reading for the report is not an access that the snow monitor sees.
void write_screen(std::ostream& out, const Memory& memory, const Display& display, ScreenReport kind);

}  // namespace pc::video
