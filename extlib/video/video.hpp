#pragma once

#include <cstdint>

namespace extlib {

struct Library;

// The video probe and the screen geometry in Library::video (VideoState). The record is completed once, by
// the first of its users (boxes, shadows, the mouse presence test, video_snow_check, screen_set_cursor),
// and never again: a later change of mode, page or rows goes unnoticed.

// Which adapter is active: -1 unidentified, 0 MDA, 1 CGA, 2 EGA, 3 VGA, 4 MCGA, 5 PGA. The first test that
// answers decides: INT 10h function 1Ah, function 12h BL=10h, mode 7 from function 0Fh, and last whether
// the CRT controller's cursor-address-low register at 3D4h/3D5h keeps a value written to it (it is put back
// afterwards).
int16_t video_adapter_class(Library& lib);

// The display combination code of the active display, sign-extended (FFh reads as -1). Runs the class test
// afresh; for classes 2 to 4 it asks the BIOS (function 1Ah, else function 12h BL=10h).
int16_t video_display_code(Library& lib);

// 1 unless the equipment word's initial video mode (bits 4-5) is 11b, 80 x 25 monochrome; then 0.
uint16_t video_is_colour(Library& lib);

// Runs the probe and fills VideoState: geometry, video segment (from the equipment word alone), the 256
// row starts with 16-bit wrap-around, the window; sets the initialised flag.
void video_init(Library& lib);

// What every user of VideoState does first.
void video_ensure_init(Library& lib);

struct PixelSize {
  uint16_t width = 0;
  uint16_t height = 0;
};
// The graphics resolution of a BIOS video mode; 0 x 0 for the text modes and the modes from 14h on.
PixelSize video_pixel_size(uint8_t mode);

// Returns the snow flag as it was; n >= 0 stores n as the flag unless the adapter is an MDA, which never
// snows; a negative n only reads it.
uint16_t video_snow_check(Library& lib, int16_t n);

// The retrace-synchronised access discipline. While VideoState's snow flag is not 0, a cell writer makes
// every access to video memory through one of these two: interrupts off; read 3DAh until bit 0 is 0 (a
// retrace in progress may be about to end), then until it is 1 (a retrace has just begun); the one access;
// interrupts on again, also when they were off before the call. A cell whose character stays on screen
// takes two calls: the read of its character and the store of the cell. Offsets are in VideoState's video
// segment, with its 16-bit wrap-around; the status port is 3DAh on every adapter.
//
// A screen cell: the character in the low byte (first in memory), the attribute in the high byte.
void video_sync_store_cell(Library& lib, uint16_t offset, uint16_t cell);
uint8_t video_sync_read_char(Library& lib, uint16_t offset);

// The installer's cursor setter: INT 10h function 02h with the low bytes of row and column, on the active
// page recorded by the probe (not the one active now). Completes VideoState first when needed.
void screen_set_cursor(Library& lib, uint16_t row, uint16_t column);

}  // namespace extlib
