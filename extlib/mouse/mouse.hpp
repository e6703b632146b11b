#pragma once

#include <cstdint>

namespace extlib {

struct Library;

// The mouse layer over the INT 33h driver, state in Library::mouse (MouseState). Without a driver, or with
// support switched off, every routine gives its no-mouse answer at once and never calls the driver.
// Positions reach the caller as text cells: row = vertical / 8, column = horizontal / VideoState's mouse
// pixels per text column, both unsigned with the remainder dropped. Button words and masks: bit 0 left,
// bit 1 right, bit 2 middle, set while the button is down.

// --- base module (every program) ---

void mouse_nop(Library& lib);
// The presence field. Completes VideoState first; on the first call after start (or after support was
// switched on) it judges the driver from the INT 33h vector alone: null or pointing at an IRET byte means
// none. The answer is kept; the driver is never asked.
uint16_t mouse_present(Library& lib);
// 1 with a mouse, 0 without. The driver is called only when the cursor-shown flag changes.
uint16_t mouse_cursor_on(Library& lib);
uint16_t mouse_cursor_off(Library& lib);
uint16_t mouse_cursor_shown(Library& lib);

// M_CSROFF() -> logical: hides the mouse cursor; false without a mouse.
void M_CSROFF(Library& lib);

// --- switch module (every program) ---

// on = 0 switches support off (the cursor stays as it is) and returns 0; any other value detects the
// driver afresh and returns 1 when one is found.
uint16_t mouse_enable(Library& lib, uint16_t on);
// The driver's reset (function 0): keeps the buttons it reports, whatever its status; the reset hides the
// cursor. 1 when the status is FFFFh; 0 then and without a mouse.
uint16_t mouse_reset(Library& lib);
// The buttons that the last reset reported, -1 before any.
int16_t mouse_button_count(Library& lib);

// MOUSE([on]) -> logical: switches mouse support on or off; absent means off. True when on and a driver
// is found.
void MOUSE(Library& lib);

// --- installer's extras (TQINST only) ---

// The text row or column of the mouse from one position query; -1 without a mouse.
int16_t mouse_row(Library& lib);
int16_t mouse_col(Library& lib);
// 1 when top <= row <= bottom and left <= column <= right, signed, from two separate queries (row, then
// column); 0 outside or without a mouse. Bounds are not put in order.
uint16_t mouse_in_region(Library& lib, int16_t top, int16_t left, int16_t bottom, int16_t right);
// 1 when the click count's number of consecutive queries all show a button word equal to mask; the
// event position is then the last query's. Without a mouse 0 and the event position -1, -1.
uint16_t mouse_button_held(Library& lib, uint16_t mask);
uint16_t mouse_is_button(Library& lib, uint16_t mask);
// 1 when none of mask's buttons is down (the event position is then set); 0 otherwise or without a mouse.
uint16_t mouse_buttons_up(Library& lib, uint16_t mask);
// The button word, 0 without a mouse; a word other than 0 sets the event position.
uint16_t mouse_buttons_down(Library& lib);
// Waits while the button word equals mask; the keyboard is not read meanwhile.
void mouse_wait_up(Library& lib, uint16_t mask);
// Returns the click count as it was; stores n unless n is -2. 0 counts as 65536.
uint16_t mouse_click_count(Library& lib, int16_t n);

// M_CSRON() -> logical: shows the mouse cursor; false without a mouse.
void M_CSRON(Library& lib);
// M_REGION([top], [left], [bottom], [right]) -> logical: whether the mouse lies in the rectangle.
void M_REGION(Library& lib);
// _ISBUTTON([mask]) -> logical: whether exactly the buttons of mask are down. The compiled code calls it
// with its leading underscore, which the symbol table carries; in C++ a name that starts with an
// underscore and a capital is reserved, so the function goes without it.
void ISBUTTON(Library& lib);
// M_WAIT([mask]) -> NIL: waits while exactly the buttons of mask are down (mask 0: until any goes down).
void M_WAIT(Library& lib);

// --- installer's waits with key polling (TQINST only) ---

// Waits for the button word to equal mask while it keeps the keyboard served: each turn polls the keyboard
// module once, then asks the driver for the press information of mask's button (mask shifted right by
// one). Returns 0 when the click count's number of queries, counted from the start and not necessarily in
// a row, showed the word; the event position is then where that button was last pressed. A key code from
// the poll ends the wait instead and is returned, with the event position -1, -1. The click count is the
// same afterwards. Without a mouse it is a key wait.
uint16_t mouse_wait_press(Library& lib, uint16_t mask);
// The same with the release information and without the click count; the event position is where the
// button was last let go.
uint16_t mouse_wait_release(Library& lib, uint16_t mask);
// mouse_button_held, then one keyboard poll so that the filter, the idle procedure and the hot keys are
// served; the key it returns is dropped.
uint16_t mouse_button_held_poll(Library& lib, uint16_t mask);
int16_t mouse_event_col(Library& lib);
int16_t mouse_event_row(Library& lib);

}  // namespace extlib
