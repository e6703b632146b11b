#pragma once

#include <cstdint>

#include "extlib/keyboard/keyboard_state.hpp"

namespace extlib {

struct Library;

// The installer's keyboard module: keys read without waiting, each on a fixed path through translation,
// the exit key, the key filter, the idle time-out and the hot keys. Its state is Library::keyboard and
// Library::hotkeys.
//
// Key codes: 0 no key; 1 to FFh a character; 100h plus the scan code for an extended key, or the code that
// the translation table gives it (function keys negative, cursor keys the control characters that the run
// time uses for them, so Home and Ctrl-A both give 1).

// Extended key code -> the run time's key code; a code that the table lacks passes unchanged.
uint16_t key_translate(uint16_t key);

// Shift state, then one key without waiting (through INT 16h when the enhanced-keyboard flag is set, else
// through DOS function 06h), translated; the exit key ends the program here.
uint16_t key_read_raw(Library& lib);

// Ends the program through the run time's program exit.
[[noreturn]] void key_exit_program(Library& lib);

// Installs the key filter (an empty procedure removes it) and returns the procedure given.
KeyFilter key_set_filter(Library& lib, KeyFilter filter);
// The filter's answer for a key (not 0: it consumed the key), 0 when it was not called: no key, no filter,
// or the filter is running already.
uint16_t key_run_filter(Library& lib, uint16_t key);

// Installs the idle procedure with its time-out in timer ticks (0: every pass) and the key that replaces a
// key when the procedure does not answer 1. Returns the procedure given. An armed time-out keeps counting
// from its old start.
IdleProcedure key_set_idle(Library& lib, uint16_t ticks, IdleProcedure procedure, uint16_t timeout_key);
// The key, or the time-out key when the time-out has run out and the idle procedure did not answer 1.
uint16_t key_run_idle(Library& lib, uint16_t key);

// Gives the key its procedure (a free entry for a new key; an empty procedure frees the key's entry).
// 1 done, 0 when the table is full.
uint16_t hotkey_register(Library& lib, uint16_t key, HotKeyProcedure procedure);
// 1 when a hot-key procedure ran for the key, else 0.
uint16_t hotkey_dispatch(Library& lib, uint16_t key);

struct KeyPoll {
  uint16_t key = 0;
  uint16_t shift_flags = 0;
  uint16_t count = 0;  // hot-key-ran plus procedure-ran as the pass ends: 1 when the idle procedure ran
};
// One pass: reads on past keys that the filter consumed or a hot key took; never waits.
KeyPoll key_poll(Library& lib);

// The BIOS tick count at 40h:6Ch as one value, though the timer interrupt may change it between its words.
uint32_t key_read_ticks(Library& lib);

}  // namespace extlib
