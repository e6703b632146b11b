#pragma once

#include <cstdint>

#include "pc/far_ptr.hpp"

namespace extlib {

struct Library;

// The DOS functions that dos_path_call is given.
constexpr uint8_t kDosMakeDirectory = 0x39;
constexpr uint8_t kDosChangeDirectory = 0x3B;

// Drive numbers count from 1 (A = 1 ... Z = 26), as functions 36h and 47h take them. Texts are the run
// time's zero-terminated storage of an argument; the routines that cut a path write a terminator into it
// for one DOS call and always put the character back.

// The text's first character that is neither a space nor a tab.
pc::FarPtr skip_blanks(Library& lib, pc::FarPtr text);

// The drive that a text names: its first character after leading spaces, when that is a letter, whatever
// follows it ("DATA" names D); otherwise the current drive (function 19h).
uint16_t path_drive_number(Library& lib, pc::FarPtr text);

// Clears the last error code, hands DOS the path from its first non-space character up to the first space
// (a tab does not end it) with the given function, and records DOS's code on failure. 1 on success, else 0.
uint16_t dos_path_call(Library& lib, pc::FarPtr path, uint8_t function);

// Change directory (3Bh) after leading spaces and tabs.
uint16_t dir_change(Library& lib, pc::FarPtr path);
// Make directory (39h) after leading spaces only.
uint16_t dir_make(Library& lib, pc::FarPtr path);

// 1 when the path names an existing directory: DOS is asked to change into it, and a successful change is
// undone on the drive it changed. The current drive is never selected.
uint16_t dir_exists(Library& lib, pc::FarPtr path);

// Fills buffer with the named drive's current directory, "C:\" or "C:\DATA\2024", letter upper case; the
// empty text when DOS fails (the code recorded). Returns buffer.
pc::FarPtr dir_current(Library& lib, pc::FarPtr drive_text, pc::FarPtr buffer);

// Fills buffer with the current drive's letter, a colon and a terminator. Returns buffer.
pc::FarPtr drive_current_letter(Library& lib, pc::FarPtr buffer);

// Free bytes on the named drive, at most 2147483647; -1, with code 15 recorded, for a drive that does not
// exist.
int32_t disk_free_bytes(Library& lib, pc::FarPtr drive_text);

// Selects the named drive (0Eh) and answers 1 when DOS reports it as current afterwards (19h). Leaves the
// last error code alone.
uint16_t drive_select(Library& lib, pc::FarPtr drive_text);

// CHDIR(path) -> logical.
void CHDIR(Library& lib);
// MKDIR(path) -> logical.
void MKDIR(Library& lib);
// ISDIR(path) -> logical.
void ISDIR(Library& lib);
// CURDIR([drive]) -> "C:\DATA", the empty text for a drive that does not exist.
void CURDIR(Library& lib);
// CURDRIVE() -> "C:".
void CURDRIVE(Library& lib);
// DISKSPACE([drive]) -> free bytes, -1 for a drive that does not exist.
void DISKSPACE(Library& lib);
// SETDRIVE(drive) -> logical: the drive is current afterwards.
void SETDRIVE(Library& lib);

}  // namespace extlib
