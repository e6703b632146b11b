#pragma once

#include <cstdint>

#include "pc/far_ptr.hpp"

namespace extlib {

struct Library;

// Drop shadows in text video memory, drawn with the style in Library::shadow (ShadowStyle).
//
// A screen cell here is a 16-bit value, the character in the low byte and the attribute in the high byte;
// offsets are byte offsets in VideoState's video segment.

// The shadow of a rectangle, drawn only while the switch is exactly 1. The corners are clamped to the
// screen and put in order first; what falls off the screen is left out. An attribute above 255 (compared
// unsigned) with horizontal character 0 draws both parts in spaces.
void shadow_draw(Library& lib, int16_t top, int16_t left, int16_t bottom, int16_t right);

// Sets position, attribute, characters and the double-width flag; -2 stands for the initial position or
// attribute. A null text restores the whole initial style. The characters are read up to the text's
// terminator and never beyond it: what a short text lacks reads as 0. The switch is left alone.
void shadow_set_style(Library& lib, int16_t position, int16_t attribute, pc::FarPtr characters);

// Returns the switch as it was; -2 only reads it, any other value is stored.
int16_t shadow_enable(Library& lib, int16_t value);

// Write count cells along a row (2 bytes a cell, to the left when leftwards is set) or down a column
// (VideoState's bytes per row a cell), and return the offset of the next cell in that direction. A cell
// whose character byte is FFh keeps the character on screen and takes only the attribute. In snow mode
// every access waits for a retrace: a kept cell makes two, its read and its store.
uint16_t shadow_run_h(Library& lib, uint16_t count, uint16_t cell, uint16_t offset, bool leftwards);
uint16_t shadow_run_v(Library& lib, uint16_t count, uint16_t cell, uint16_t offset);

// The characters of a shadow style text, each read only while the text has not ended: a two-character
// text gives the flag 0, a one-character text the vertical character 0 as well, and null gives all 0.
struct ShadowCharacters {
  uint8_t horizontal = 0;
  uint8_t vertical = 0;
  uint8_t double_width = 0;
};
ShadowCharacters shadow_read_characters(Library& lib, pc::FarPtr text);

// SHADOWTYPE([position [, attribute [, characters]]]) -> NIL: shadow_set_style with the arguments as
// arg_int, arg_int and arg_text give them, so a call without a text restores the initial style.
void SHADOWTYPE(Library& lib);

}  // namespace extlib
