#pragma once

#include <cstdint>

#include "pc/far_ptr.hpp"

namespace extlib {

struct Library;

// Framed boxes in text video memory, with the frame characters, fill and title of Library::box (BoxStyle).
// Texts are zero-terminated byte strings in modelled memory; offsets are byte offsets in VideoState's video
// segment.

// Draws the frame, the fill and the title on its edges, then, unless the shadow switch is 0, the shadow of
// the same rectangle. Corners may come in any order and beyond the screen: they are clamped and ordered
// first, so at least one cell is drawn. A null or empty frame text fills the interior with spaces and keeps
// the frame characters; otherwise the text replaces up to eight frame characters, a ninth character fills
// the interior, and without one the interior is left as it is. A negative attribute means VideoState's
// default attribute.
void box_draw(Library& lib, int16_t top, int16_t left, int16_t bottom, int16_t right, pc::FarPtr frame,
              int16_t attribute);

// Copies up to nine characters of text, up to its terminator, onto the frame characters and the fill
// character; those the text does not reach keep their values. A null text changes nothing.
void box_set_frame(Library& lib, pc::FarPtr text);
// The eight frame characters, the fill character and a terminator, into a buffer of at least 10 bytes.
pc::FarPtr box_get_frame(Library& lib, pc::FarPtr buffer);

// Keeps at most 130 characters of text as the title, on the edge and with the alignment that position
// gives (1 top centred, -1 bottom centred, 0 both left-aligned, 2 and more top left-aligned, -2 and less
// bottom left-aligned), in the low byte of attribute, or of the default attribute when it is negative. An
// empty or null text removes the title.
void box_set_title(Library& lib, pc::FarPtr text, int16_t position, int16_t attribute);
// The title and a terminator, into a buffer of at least the title length plus one bytes.
pc::FarPtr box_get_title(Library& lib, pc::FarPtr buffer);

// Write count cells of one character and attribute, or the first count characters of the title in the
// title attribute, at consecutive cells from position; return the position behind the last cell written.
// Without snow mode a run of fill cells is one block store. The title writer writes no more cells than
// the title has characters.
uint16_t video_fill_cells(Library& lib, uint16_t count, uint8_t character, uint8_t attribute,
                          uint16_t position);
uint16_t video_write_title(Library& lib, uint16_t count, uint16_t position);

// BOX(top, left, bottom, right [, frame [, attribute [, shadow position, shadow attribute
//     [, shadow characters]]]]) -> NIL. Seven or more arguments store the shadow's position and attribute
// and draw the shadow for this call even while the switch is off; nine store its characters as well.
void BOX(Library& lib);

}  // namespace extlib
